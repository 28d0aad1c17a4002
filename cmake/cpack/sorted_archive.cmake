# Run by cpack after it makes a .tar.gz or a .zip. CPack adds the staged
# files in the order the file system lists them and with their owner, so the
# archive's bytes would follow the machine and the user that build it. The
# staged folder is packed again: sorted by name, owned by root, every member
# dated SOURCE_DATE_EPOCH. GNU tar and gzip -n (no name or date) make the
# .tar.gz, on Linux where it is made; sorted_zip.py makes the .zip.
cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH staged_in)
cmake_path(GET CPACK_TEMPORARY_DIRECTORY FILENAME top)
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
    if(archive MATCHES "\\.tar\\.gz$")
        set(mtime "")
        if(DEFINED ENV{SOURCE_DATE_EPOCH})
            set(mtime "--mtime=@$ENV{SOURCE_DATE_EPOCH}")
        endif()
        execute_process(
            COMMAND tar --sort=name --owner=root:0 --group=root:0 ${mtime} --format=gnu
                -C "${staged_in}" -cf - "${top}"
            COMMAND gzip -9n
            OUTPUT_FILE "${archive}"
            COMMAND_ERROR_IS_FATAL ANY)
    elseif(archive MATCHES "\\.zip$")
        find_program(PYTHON3 python3 REQUIRED)
        execute_process(
            COMMAND "${PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/sorted_zip.py" "${archive}" "${CPACK_TEMPORARY_DIRECTORY}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
