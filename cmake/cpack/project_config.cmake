# Read by cpack once for each package it makes, CPACK_GENERATOR naming which.

# Every date in the packages is SOURCE_DATE_EPOCH (cmake/reproducible.cmake),
# and a .zip stores its dates as local times, so they are taken in UTC.
set(ENV{TZ} UTC)
if(CPACK_SLICE_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SLICE_SOURCE_DATE_EPOCH}")
endif()

# Run on the staged files before they are packed, and on the packages made.
# The folders' modes are set last, after any folder the .deb's files add.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/directory_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS "")
if(CPACK_GENERATOR STREQUAL "DEB")
    list(PREPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
endif()
if(CPACK_GENERATOR MATCHES "^(DEB|ZIP)$")
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip_nondeterminism.cmake)
elseif(CPACK_GENERATOR STREQUAL "TGZ" AND CMAKE_VERSION VERSION_LESS 4.4)
    # CMake 4.4 sorts an archive's members itself (and 4.3 sets their owner,
    # CPACK_ARCHIVE_UID); below that, the .tar.gz is packed again.
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sorted_tar.cmake)
endif()
