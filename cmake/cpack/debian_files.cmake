# Run by cpack for the .deb alone, on the staged files before it packs them:
# adds what Debian asks of a package and the archives do not need, the
# machine-readable copyright (the license, in the form Debian reads), the
# changelog and the lintian override, in place of the LICENSE file.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_DEBIAN_PACKAGE_NAME}")
set(debian "${CPACK_SLICE_PACKAGING_DIR}/debian")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/debian-files")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# The copyright file: the license's own lines, each indented by one space and
# an empty one written " .", under the copyright line they start with.
file(READ "${doc}/LICENSE" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" ignored "${license}")
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n+" "" terms "${license}")
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${work}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")
file(REMOVE "${doc}/LICENSE")

# A native package's changelog, dated SOURCE_DATE_EPOCH where it is set;
# gzip -n stores no name or date.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${debian}/changelog.in" "${work}/changelog" @ONLY)
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND "${GZIP}" -9n "${work}/changelog" COMMAND_ERROR_IS_FATAL ANY)
configure_file("${debian}/lintian-overrides" "${work}/${CPACK_DEBIAN_PACKAGE_NAME}" COPYONLY)

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${work}/copyright" "${work}/changelog.gz" DESTINATION "${doc}" FILE_PERMISSIONS ${readable})
# The folders made here get their modes with the others'
# (directory_modes.cmake, run next).
set(overrides "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY "${work}/${CPACK_DEBIAN_PACKAGE_NAME}" DESTINATION "${overrides}" FILE_PERMISSIONS ${readable})
