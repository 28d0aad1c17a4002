# Run by cpack on the staged files before it packs them. Installing made the
# folders with the modes the umask allows (rwx------ under umask 077), and the
# packages would carry those: every folder gets rwxr-xr-x. Files keep the
# modes install() gave them.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
