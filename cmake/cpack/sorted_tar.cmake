# Run by cpack after it makes the .tar.gz, where the running CMake is older
# than 4.4 (cmake/cpack/project_config.cmake). It adds the staged files in
# the order the file system lists them, owned by the user that builds, and
# its top folder with the umask's mode, so the staged folder is packed again:
# sorted by name, owned by root, readable by all and writable by the owner
# alone, every member dated SOURCE_DATE_EPOCH. GNU tar, and gzip -n, which
# stores no name or date.
cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH staged_in)
cmake_path(GET CPACK_TEMPORARY_DIRECTORY FILENAME top)
set(mtime "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(mtime "--mtime=@$ENV{SOURCE_DATE_EPOCH}")
endif()
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
    execute_process(
        COMMAND tar --sort=name --owner=root:0 --group=root:0 --mode=a+rX,go-w ${mtime} --format=gnu
            -C "${staged_in}" -cf - "${top}"
        COMMAND gzip -9n
        OUTPUT_FILE "${archive}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
