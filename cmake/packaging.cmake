# What `cmake --install` puts where, and how CPack packs it: a .zip for
# Windows, a .tar.gz and a .deb for Linux, as the package presets choose.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page, on Unix-like systems, compressed as Debian asks; gzip -n
# stores no name or date, so the page is the same on every build.
if(UNIX)
    configure_file(packaging/slice_demo.1.in slice_demo.1 @ONLY)
    set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/slice_demo.1)
    find_program(GZIP gzip)
    if(GZIP)
        add_custom_command(OUTPUT man/slice_demo.1.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${manual_page} man/slice_demo.1
            COMMAND ${GZIP} -9nf man/slice_demo.1
            DEPENDS ${manual_page}
            VERBATIM)
        set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/man/slice_demo.1.gz)
    endif()
    add_custom_target(manual_page ALL DEPENDS ${manual_page})
    install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_VENDOR "The slice_demo developers")
set(SLICE_PACKAGE_CONTACT "The slice_demo developers <slice-demo@example.org>"
    CACHE STRING "Who answers for the packages, as Name <address>")
set(CPACK_PACKAGE_CONTACT "${SLICE_PACKAGE_CONTACT}")
# The summary is project()'s description; this is the longer text beneath it.
set(CPACK_PACKAGE_DESCRIPTION [[
A console program that shows what happens to a list view passed by value
when the routine that receives it shortens or extends its own copy. It
prints the caller's list, the routine's changed copy, and the caller's list
again, which has not changed.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

# Debian's package names take no underscore. The package's dependencies are
# read off the program, which has none when it is linked statically.
set(CPACK_DEBIAN_PACKAGE_NAME slice-demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# cmake/cpack/ holds what cpack runs around each package; it reads the
# CPACK_SLICE_ variables, which CPack hands on with all CPACK_ ones.
set(CPACK_SLICE_SOURCE_DATE_EPOCH "${SLICE_SOURCE_DATE_EPOCH}")
set(CPACK_SLICE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack/project_config.cmake)

include(CPack)
