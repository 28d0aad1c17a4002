# Cross-compiles for WebAssembly (WASI preview 1 command modules) with
# clang-22 against Debian's wasi-libc, libc++-22-dev-wasm32 and
# libclang-rt-22-dev-wasm32, and runs the results under node's WASI where node
# is installed. Everything the wasm build needs is in this file, but for the
# platform file CMake asks for (Platform/WASI.cmake beside it) and the marked
# block in compiler_options.cmake.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# clang-22 calls the target wasm32-wasip1 and warns about the older name,
# wasm32-wasi, which Debian's folders still carry; so the folders are named
# here. The order is the one clang gives them: libc++, clang's own headers,
# then the C library's, and never the host's /usr/include.
set(triple wasm32-wasip1)
set(wasi_include /usr/include/wasm32-wasi)
set(wasi_lib /usr/lib/wasm32-wasi)
if(NOT CMAKE_CXX_COMPILER)
    set(CMAKE_C_COMPILER clang-22)
    set(CMAKE_CXX_COMPILER clang++-22)
endif()
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})

# Debian's wasm libc++abi is built without exceptions: nothing can throw.
# _WASI_EMULATED_SIGNAL: signal(), which the program uses to ignore SIGPIPE,
# is wasi-libc's emulation, linked below.
set(CMAKE_C_FLAGS_INIT "-nostdlibinc -idirafter ${wasi_include}")
# -fno-rtti: nothing asks a type its name or casts down by it, and the type
# descriptions would only weigh on the page.
set(CMAKE_CXX_FLAGS_INIT
    "-nostdlibinc -isystem ${wasi_include}/c++/v1 -idirafter ${wasi_include} -fno-exceptions -fno-rtti -D_WASI_EMULATED_SIGNAL")
# -Oz, not CMake's -Os, for the page's build (MinSizeRel): its module gzips a
# fifth smaller. Set in the cache, as CMake appends its -Os to any _INIT.
# -flto=full: optimised as one program across the stages' libraries, the
# page's module is a tenth smaller again (6.2 KB gzipped).
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG -flto=full" CACHE STRING "Flags of the MinSizeRel build")
# -B: where the driver finds crt1-command.o, the start of a command module.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${wasi_lib}/ -L${wasi_lib}")
# The names section serves a debugger only; a page loads less without it.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -Wl,--strip-all)
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-Wl,--strip-all -flto=full")
# The libraries of an LTO build hold clang-22's bitcode, whose symbols
# Debian's llvm-ar (14) cannot read: they are archived without an index (S,
# and no ranlib), and wasm-ld finds what it needs in them member by member.
foreach(language IN ITEMS C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcS <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qS <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_FINISH "")
endforeach()
set(CMAKE_CXX_STANDARD_LIBRARIES "-lwasi-emulated-signal" CACHE STRING "Libraries every wasm program links")

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A wasm program runs as a command under node's WASI, as tests run any
# emulated program (cmake/wasi-run.mjs).
find_program(NODE node NO_CMAKE_FIND_ROOT_PATH)
if(NODE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${NODE} --disable-warning=ExperimentalWarning ${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs)
endif()
