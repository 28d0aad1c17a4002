# Cross-compiles for 64-bit Windows against Debian's MinGW-w64 (posix threads),
# and runs the results under wine where wine is installed. The compilers are
# the MinGW-w64 gcc and g++ unless the preset names others, such as clang and
# clang++, which then target MinGW-w64 and use its headers and libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
if(NOT CMAKE_CXX_COMPILER)
    set(CMAKE_C_COMPILER ${triple}-gcc-posix)
    set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
endif()
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})

# The resource compiler, for the program's version information: CMake finds
# the triple's windres beside g++, but not from a compiler named clang++-22.
find_program(CMAKE_RC_COMPILER NAMES ${triple}-windres windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static: the .exe needs no MinGW runtime DLLs beside it. The posix-threads
# runtime needs winpthread, which g++ links by itself and clang only with -pthread.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -pthread")
# Clang links with LLVM's lld, as LLVM-MinGW does: GNU ld warns about the
# sections Clang writes for the type names that libstdc++ also holds.
if(CMAKE_CXX_COMPILER MATCHES "clang")
    string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fuse-ld=lld")
endif()

# The tests run in a wine prefix in the build folder, or in the one the
# environment's SLICE_WINE_PREFIX names at configure time (CI: one prefix,
# and one wine server, for every build it runs under wine).
find_program(WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
if(DEFINED ENV{SLICE_WINE_PREFIX})
    set(wine_prefix $ENV{SLICE_WINE_PREFIX})
endif()
if(WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${WINE64} ${wine_prefix})
endif()
