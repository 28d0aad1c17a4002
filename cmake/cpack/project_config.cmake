# Read by cpack once for each package it makes, CPACK_GENERATOR naming which.

# Every date in the packages is SOURCE_DATE_EPOCH (cmake/reproducible.cmake),
# and a .zip stores its dates as local times, so they are taken in UTC.
set(ENV{TZ} UTC)
if(CPACK_SLICE_SOURCE_DATE_EPOCH)
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_SLICE_SOURCE_DATE_EPOCH}")
endif()

# Run on the staged files before they are packed, and on the packages made.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/folder_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS "")
if(CPACK_GENERATOR STREQUAL "DEB")
    list(PREPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
    list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.cmake)
elseif(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
    list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sorted_archive.cmake)
endif()
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/checksums.cmake)
