# Run by cpack after it makes each package: SHA256SUMS beside the packages
# lists each one's SHA-256, as sha256sum writes it, so that
# `sha256sum -c SHA256SUMS` checks them. Each package workflow adds its own
# and keeps the lines of the others that are still there.
set(sums_file "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
# The packages are still in cpack's scratch folder, to be copied beside
# SHA256SUMS as they are.
set(kept "")
set(made "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    cmake_path(GET package FILENAME name)
    file(SHA256 "${package}" sum)
    list(APPEND kept "${sum}  ${name}")
    list(APPEND made "${name}")
endforeach()
# The other packages' lines, but for those whose package is gone.
if(EXISTS "${sums_file}")
    file(STRINGS "${sums_file}" lines)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
        if(NOT name IN_LIST made AND EXISTS "${CPACK_PACKAGE_DIRECTORY}/${name}")
            list(APPEND kept "${line}")
        endif()
    endforeach()
endif()
list(SORT kept)
list(JOIN kept "\n" sums)
file(WRITE "${sums_file}" "${sums}\n")
