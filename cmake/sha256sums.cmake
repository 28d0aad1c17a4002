# Run as cmake -D DIR=FOLDER [-D PACKAGE=NAME] -P sha256sums.cmake: writes
# FOLDER/SHA256SUMS, which `sha256sum -c` reads, from every PACKAGE.sha256
# in FOLDER whose package is still there (CPack writes one beside each
# package it makes, CPACK_PACKAGE_CHECKSUM). PACKAGE, a file cpack did not
# make (the source archive), first gets its own .sha256.
if(PACKAGE)
    file(SHA256 "${DIR}/${PACKAGE}" sum)
    file(WRITE "${DIR}/${PACKAGE}.sha256" "${sum}  ${PACKAGE}\n")
endif()
file(GLOB sum_files LIST_DIRECTORIES false "${DIR}/*.sha256")
list(SORT sum_files)
set(sums "")
foreach(sum_file IN LISTS sum_files)
    file(STRINGS "${sum_file}" line LIMIT_COUNT 1)
    string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
    if(EXISTS "${DIR}/${name}")
        string(APPEND sums "${line}\n")
    endif()
endforeach()
file(WRITE "${DIR}/SHA256SUMS" "${sums}")
