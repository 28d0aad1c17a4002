# The same commit gives the same program and packages, byte for byte,
# whatever the build folder, the time, the time zone, the umask, the locale
# and the user. The one date stamped into them (the .exe's PE header, the
# members of the packages, the manual pages) is the release date:
# SOURCE_DATE_EPOCH when the caller sets it; else, in a source archive, the
# commit's date that git archive wrote into cmake/source_date_epoch.txt
# (which in a checkout holds git's placeholder, no number); else the date of
# the last commit. Included before any target is made: a target takes
# CMAKE_CXX_LINKER_LAUNCHER when it is created.
set(SLICE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(SLICE_SOURCE_DATE_EPOCH STREQUAL "")
    # Read before asking git: an archive unpacked inside another checkout
    # would otherwise take that checkout's last commit.
    file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.txt" SLICE_SOURCE_DATE_EPOCH LIMIT_COUNT 1)
endif()
if(NOT SLICE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    find_package(Git QUIET)
    if(GIT_FOUND)
        # safe.directory: a checkout owned by another user still has a date.
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" -c "safe.directory=${PROJECT_SOURCE_DIR}" log -1 --format=%ct
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE SLICE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()
if(NOT SLICE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(STATUS "No SOURCE_DATE_EPOCH and no git commit: the packages carry the date they are made")
    set(SLICE_SOURCE_DATE_EPOCH "")
endif()

# The release date as a day, for the manual pages. string(TIMESTAMP) reads
# SOURCE_DATE_EPOCH from the environment alone.
set(caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${SLICE_SOURCE_DATE_EPOCH}")
string(TIMESTAMP SLICE_RELEASE_DATE "%Y-%m-%d" UTC)
if(caller_epoch STREQUAL "")
    unset(ENV{SOURCE_DATE_EPOCH})
else()
    set(ENV{SOURCE_DATE_EPOCH} "${caller_epoch}")
endif()

# MinGW's linkers (GNU ld, and lld) stamp the PE header with SOURCE_DATE_EPOCH
# where it is set, so every link runs with it. (MSVC's links take /Brepro,
# in compiler_options.cmake.)
if(WIN32 AND NOT MSVC AND SLICE_SOURCE_DATE_EPOCH)
    set(CMAKE_CXX_LINKER_LAUNCHER
        "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${SLICE_SOURCE_DATE_EPOCH}" ${CMAKE_CXX_LINKER_LAUNCHER})
endif()
