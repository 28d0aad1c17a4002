# Run by cpack after it makes a .zip or a .deb. CPack leaves in them what the
# machine and the user that build them choose: a .zip's members in the order
# the file system lists them, with the builder's owner and modes; the
# modes the umask gave the .deb's ar members (debian-binary, control.tar.gz,
# data.tar.gz). Debian's strip-nondeterminism rewrites both as the files
# alone decide: members sorted, dated SOURCE_DATE_EPOCH, owned by root, mode
# 644 or 755. (The .deb's tar members CPack already writes that way.)
find_program(STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
set(timestamp "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(timestamp --timestamp "$ENV{SOURCE_DATE_EPOCH}")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    # Its ar normalizer is off by default, as it was written for static
    # libraries.
    set(type --type zip)
    if(package MATCHES "\\.deb$")
        set(type --type ar --normalizers=+ar)
    endif()
    execute_process(COMMAND "${STRIP_NONDETERMINISM}" ${type} ${timestamp} "${package}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
