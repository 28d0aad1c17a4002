# Run by cpack on the staged files of every package, before it packs them.
# CPack makes the staged folders with CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
# (packaging.cmake), but through mkdir, which the umask still masks: under
# umask 077 a .deb's /usr/share/doc would be root's alone. Each folder is
# given those modes again, here by chmod, which no umask touches.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(folders "${CPACK_TEMPORARY_DIRECTORY}")
foreach(path IN LISTS staged)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        list(APPEND folders "${path}")
    endif()
endforeach()
file(CHMOD ${folders} DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
