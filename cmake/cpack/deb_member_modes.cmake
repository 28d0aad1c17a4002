# Run by cpack after it makes the .deb. CPack writes into the header of each
# member of the .deb's ar archive (debian-binary, control.tar.gz,
# data.tar.gz) the mode its scratch file got from the umask; dpkg ignores it,
# but the .deb's bytes would follow the umask. Each becomes 100644, as
# dpkg-deb writes it. An ar archive is "!<arch>\n", then for each member a
# 60-byte header (its mode 8 bytes at offset 40, its size 10 bytes at 48) and
# its data, padded to an even length.
set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
file(WRITE "${mode_file}" "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE "${deb}" deb_size)
    set(header 8)
    while(header LESS deb_size)
        math(EXPR size_at "${header} + 48")
        file(READ "${deb}" member_size OFFSET ${size_at} LIMIT 10)
        string(STRIP "${member_size}" member_size)
        math(EXPR mode_at "${header} + 40")
        execute_process(COMMAND dd "if=${mode_file}" "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
            COMMAND_ERROR_IS_FATAL ANY)
        math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
