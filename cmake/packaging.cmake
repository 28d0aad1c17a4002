# What `cmake --install` puts where, and how CPack packs it: a .zip for
# Windows, a .tar.gz and a .deb for Linux, as the package presets choose.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_VENDOR "The slice_demo developers")
set(CPACK_PACKAGE_CONTACT "The slice_demo developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

# Debian's package names take no underscore. The package's dependencies are
# read off the program, which has none when it is linked statically.
set(CPACK_DEBIAN_PACKAGE_NAME slice-demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
