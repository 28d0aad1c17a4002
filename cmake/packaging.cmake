# What `cmake --install` puts where, and how CPack packs it: a .zip for
# Windows, a .tar.gz and a .deb for Linux; and the source archive.
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Folders that installing makes (bin, share/doc, ...) get rwxr-xr-x, whatever
# the umask: the packages carry the staged folders' modes. CPack takes these
# as CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS, which the umask still masks
# where CMake makes a folder; cmake/cpack/directory_modes.cmake sets them again.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Each program's manual page, packaging/PROGRAM.1.in, on Unix-like systems,
# dated by the release (SLICE_RELEASE_DATE, cmake/reproducible.cmake) and
# compressed as Debian asks; gzip -n stores no name or date.
function(add_manual_page program)
    configure_file(packaging/${program}.1.in ${program}.1 @ONLY)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.1)
    find_program(GZIP gzip)
    if(GZIP)
        add_custom_command(OUTPUT man/${program}.1.gz
            COMMAND ${CMAKE_COMMAND} -E copy ${page} man/${program}.1
            COMMAND ${GZIP} -9nf man/${program}.1
            DEPENDS ${page}
            VERBATIM)
        set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1.gz)
    endif()
    add_custom_target(${program}_manual_page ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
if(UNIX)
    foreach(program IN ITEMS slice_demo slice_explain)
        add_manual_page(${program})
    endforeach()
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
again, which has not changed. slice_explain draws the same run step by
step, every frame and block with its views and slots, and runs scripts of
view operations that a learner writes.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

# Debian's package names take no underscore. The package's dependencies are
# read off the program, which has none when it is linked statically.
set(CPACK_DEBIAN_PACKAGE_NAME slice-demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# What we ship, so that a bare `cpack` makes no other kind.
if(WIN32)
    set(CPACK_GENERATOR ZIP)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR TGZ DEB)
else()
    set(CPACK_GENERATOR TGZ)
endif()
# Beside each package, PACKAGE.sha256 as sha256sum writes it; SHA256SUMS
# joins them (below).
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Archive members owned by root (CMake 4.3 on; cmake/cpack/ repacks the
# .tar.gz where the running CMake is older).
set(CPACK_ARCHIVE_UID 0)
set(CPACK_ARCHIVE_GID 0)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages" CACHE PATH
    "Where cpack and the source_archive and sha256sums targets put the packages")

# cmake/cpack/ holds what cpack runs around each package; it reads the
# CPACK_SLICE_ variables, which CPack hands on with all CPACK_ ones.
set(CPACK_SLICE_SOURCE_DATE_EPOCH "${SLICE_SOURCE_DATE_EPOCH}")
set(CPACK_SLICE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack/project_config.cmake)

include(CPack)

# SHA256SUMS in the package folder, joined from every PACKAGE.sha256 there:
# each package workflow builds it after packing, so it lists whatever
# packages the workflows have made so far.
set(sums_script ${PROJECT_SOURCE_DIR}/cmake/sha256sums.cmake)
add_custom_target(sha256sums
    COMMAND ${CMAKE_COMMAND} -D "DIR=${CPACK_PACKAGE_DIRECTORY}" -P ${sums_script}
    VERBATIM)

# The source archive of the commit checked out (git archive: committed files
# only, members dated by the commit), its .sha256, and SHA256SUMS again. It
# holds the commit's date in cmake/source_date_epoch.txt (.gitattributes),
# so that it builds with no history to the same packages as the checkout.
# Where the sources are not a git checkout (an unpacked archive), there is
# nothing to archive and only the sums are joined.
set(source_archive ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-source.tar.gz)
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    add_custom_target(source_archive
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CPACK_PACKAGE_DIRECTORY}
        # tar.umask: the members' modes follow neither the caller's git
        # configuration nor the umask.
        COMMAND "${GIT_EXECUTABLE}" -c "safe.directory=${PROJECT_SOURCE_DIR}" -c tar.umask=0022
            archive --format=tar.gz --prefix=${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-source/
            -o ${CPACK_PACKAGE_DIRECTORY}/${source_archive} HEAD
        COMMAND ${CMAKE_COMMAND} -D "DIR=${CPACK_PACKAGE_DIRECTORY}" -D "PACKAGE=${source_archive}"
            -P ${sums_script}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        VERBATIM)
else()
    add_custom_target(source_archive
        COMMAND ${CMAKE_COMMAND} -E echo "Not a git checkout: no ${source_archive}"
        COMMAND ${CMAKE_COMMAND} -D "DIR=${CPACK_PACKAGE_DIRECTORY}" -P ${sums_script}
        VERBATIM)
endif()
