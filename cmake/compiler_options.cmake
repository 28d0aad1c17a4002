# Every per-compiler flag of the project, in one place. The project's own
# targets link project_options; third-party code keeps its own flags.
# Warnings become errors only where CMAKE_COMPILE_WARNING_AS_ERROR is on (the
# developer and CI presets), never in the build a user runs.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)
include(CheckLinkerFlag)

add_library(project_options INTERFACE)
add_library(project_hardening INTERFACE)
target_link_libraries(project_options INTERFACE project_hardening)

if(MSVC)
    # cl and clang-cl. /Brepro: the PE time stamp is a hash of the contents, not
    # the clock, so a rebuild is identical. Only where the link is not
    # incremental (Release, MinSizeRel): an incremental link is never the
    # same twice, and the linker would warn that /Brepro turns it off.
    target_compile_options(project_options INTERFACE /W4 /permissive- /Brepro)
    target_link_options(project_options INTERFACE $<$<CONFIG:Release,MinSizeRel>:/Brepro>)
else()
    # The builder's folders stay out of the objects (__FILE__, and the debug
    # information of RelWithDebInfo): the sources are named from their root.
    # Builds in a folder below it (the presets') have every path mapped.
    check_cxx_compiler_flag("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." SLICE_CXX_HAS_FILE_PREFIX_MAP)
    if(SLICE_CXX_HAS_FILE_PREFIX_MAP)
        target_compile_options(project_options INTERFACE "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
    endif()
    # GCC and Clang, MinGW and Apple Clang included.
    target_compile_options(project_options INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor)
endif()

# GCC 12, optimising, warns of overlapping copies inside std::string's
# operator+ that cannot happen (GCC bug 105329, mended in GCC 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(project_options INTERFACE -Wno-restrict)
endif()

# windows.h, wherever the project includes it, without the min and max macros
# that break std::min and std::max, and without the rarely used APIs.
if(WIN32)
    target_compile_definitions(project_options INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# valgrind (3.19) cannot read DWARF 5, clang's default; DWARF 4 describes the
# same program. The flag sets the version only where debug information is on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT MSVC)
    target_compile_options(project_options INTERFACE -fdebug-default-version=4)
endif()

# Hardening, for the project's programs (project_hardening; the benchmark's C
# baseline takes it too). Everything is compiled position-independent: CMake
# gives each compiler its flag, and none where the format needs none (Windows
# images are relocatable, for ASLR, by default). check_pie_supported() is not
# called: it would put -pie after a program's own link options, and for GCC a
# later -pie turns -static-pie into a dynamic link. Programs linked the
# ordinary way are PIE by the toolchain's default (Debian's and Ubuntu's GCC,
# Clang, Apple's linker).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# A flag is used only where the compiler takes it without a word and a
# program built with it links. Clang accepts, with a warning only, a flag that
# does nothing for its target (-fstack-clash-protection on Windows and Apple's
# arm64), which the developer builds would make an error: hence -Werror. The
# probe has a local array, so that the stack protector really instruments it
# and its link needs the protector's runtime.
function(add_hardening_option flag)
    string(MAKE_C_IDENTIFIER "SLICE_CXX_HAS${flag}" result)
    set(CMAKE_REQUIRED_FLAGS "-Werror ${flag}")
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flag})
    check_cxx_source_compiles([[
        int main(int argc, char**) { volatile char buffer[64]; buffer[argc & 63] = 1; return buffer[0]; }
    ]] ${result})
    if(${result})
        target_compile_options(project_hardening INTERFACE ${flag})
        # On the link line too: the compiler driver then links the protector's
        # runtime where the C library has none (MinGW: libssp).
        if(flag MATCHES "^-fstack-protector")
            target_link_options(project_hardening INTERFACE ${flag})
        endif()
    endif()
endfunction()

if(NOT MSVC)
    # MSVC's own defaults cover it: /GS, /DYNAMICBASE, /NXCOMPAT.
    add_hardening_option(-fstack-protector-strong)
endif()

# The C and C++ libraries' own checks, as the distributions build with them:
# libstdc++ checks indexes and preconditions (_GLIBCXX_ASSERTIONS), and the C
# library's string and memory calls check the sizes the compiler knows
# (_FORTIFY_SOURCE). Fortification works only where the code is optimised,
# so only in those configurations; -U first, as some toolchains (Ubuntu's
# GCC) predefine it and a second definition would be a warning. Level 3,
# where the compiler has no __builtin_dynamic_object_size, is taken as 2 by
# the C library.
if(NOT MSVC)
    target_compile_definitions(project_hardening INTERFACE _GLIBCXX_ASSERTIONS)
    set(CMAKE_REQUIRED_FLAGS "-O2 -Werror -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
    check_cxx_source_compiles([[
        #include <cstring>
        int main(int argc, char** argv) { char copy[8]; std::memcpy(copy, argv[0], static_cast<unsigned>(argc) & 7u); return copy[0]; }
    ]] SLICE_CXX_HAS_FORTIFY_SOURCE)
    unset(CMAKE_REQUIRED_FLAGS)
    if(SLICE_CXX_HAS_FORTIFY_SOURCE)
        target_compile_options(project_hardening INTERFACE
            "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
    endif()
endif()

# MSVC's added security checks (/sdl: more warnings as errors, and objects
# cleared on new and delete) and Control Flow Guard, which checks the target
# of every indirect call. CFG is linked only where the link is not
# incremental (Release, MinSizeRel), which it would turn off.
if(MSVC)
    foreach(flag IN ITEMS /sdl /guard:cf)
        string(MAKE_C_IDENTIFIER "SLICE_CXX_HAS${flag}" result)
        check_cxx_compiler_flag(${flag} ${result})
        if(${result})
            target_compile_options(project_hardening INTERFACE ${flag})
        endif()
    endforeach()
    if(SLICE_CXX_HAS_guard_cf)
        target_link_options(project_hardening INTERFACE $<$<CONFIG:Release,MinSizeRel>:/guard:cf>)
    endif()
endif()
if(NOT MSVC AND NOT WIN32)
    # Windows probes each page of a large frame anyway (__chkstk), and its
    # control-flow protection is not the ELF endbr64 marking.
    add_hardening_option(-fstack-clash-protection)
    add_hardening_option(-fcf-protection)
endif()

# --- WebAssembly (cmake/wasm32-wasi.cmake) ----------------------------------
# A wasm module has no ELF segments to make read-only, and wasm-ld takes
# -z relro,now with a warning only, so the probe below would pass for nothing.
# (The stack protector's probe fails by itself: wasi-libc has no guard, and
# the return addresses are out of the program's reach anyway.)
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    set(SLICE_LINKER_HAS_RELRO_NOW OFF)
endif()
# --- end WebAssembly -------------------------------------------------------

# Full RELRO: the relocated data, the GOT included, read-only before main
# runs, with every symbol bound at start. ELF only: MinGW's ld and Apple's
# refuse -z.
if(NOT WIN32 AND NOT APPLE)
    check_linker_flag(CXX "LINKER:-z,relro,-z,now" SLICE_LINKER_HAS_RELRO_NOW)
    if(SLICE_LINKER_HAS_RELRO_NOW)
        target_link_options(project_hardening INTERFACE "LINKER:-z,relro,-z,now")
    endif()
endif()

# Static linking, for the programs that link project_static_link: glibc and
# MinGW link statically; Apple's linker refuses -static and
# MSVC has no such flag (its static runtime is below), so elsewhere those
# programs are linked the ordinary way.
add_library(project_static_link INTERFACE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    # A static PIE, which relocates itself at start, so that it too is loaded
    # at a random address: where the static runtimes allow it, else a plain
    # static program.
    set(CMAKE_REQUIRED_FLAGS -fPIE)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    check_cxx_source_compiles([[
        #include <string>
        int main(int argc, char**) { return static_cast<int>(std::string(static_cast<std::size_t>(argc), 'x').size()); }
    ]] SLICE_LINKS_STATIC_PIE)
    if(SLICE_LINKS_STATIC_PIE)
        target_link_options(project_static_link INTERFACE -static-pie)
        # Its relocations packed (DT_RELR), which are cheaper to apply at
        # start than one entry each. glibc reads them from 2.36 on; an older
        # libc.a links them and crashes at start, which only a run shows, so
        # a cross build leaves them as they are.
        if(NOT CMAKE_CROSSCOMPILING)
            list(APPEND CMAKE_REQUIRED_LINK_OPTIONS "LINKER:-z,pack-relative-relocs")
            check_cxx_source_runs([[
                static const char* texts[] = {"a", "b"};
                int main(int argc, char**) { return texts[argc - 1][0] == 'a' ? 0 : 1; }
            ]] SLICE_RUNS_PACKED_RELOCATIONS)
            if(SLICE_RUNS_PACKED_RELOCATIONS)
                target_link_options(project_static_link INTERFACE "LINKER:-z,pack-relative-relocs")
            endif()
        endif()
        # A static link takes whole archive members; the sections of them
        # that nothing reaches are dropped.
        check_linker_flag(CXX "LINKER:--gc-sections" SLICE_LINKER_HAS_GC_SECTIONS)
        if(SLICE_LINKER_HAS_GC_SECTIONS)
            target_link_options(project_static_link INTERFACE "LINKER:--gc-sections")
        endif()
    else()
        target_link_options(project_static_link INTERFACE -static)
    endif()
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
elseif(WIN32 AND NOT MSVC)
    target_link_options(project_static_link INTERFACE -static)
elseif(SLICE_STATIC_PROGRAM AND NOT MSVC)
    message(STATUS "${CMAKE_CXX_COMPILER_ID} on ${CMAKE_SYSTEM_NAME} does not link statically: "
        "slice_demo is linked the ordinary way")
endif()

# MSVC and clang-cl link a static program with the static C and C++ runtime
# (-MT, -MTd in debug builds), so it needs no Visual C++ runtime DLLs. Every
# object in a program must use the same runtime, so it holds for every target
# made after this, GoogleTest included.
if(SLICE_STATIC_PROGRAM)
    set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

# Sanitizers, on the project's own code (GCC and Clang): the sanitize and fuzz
# presets set them, and a user's own CXXFLAGS stay as they are.
set(SLICE_SANITIZERS "" CACHE STRING "Sanitizers for the project's own targets, such as address;undefined")
if(SLICE_SANITIZERS)
    list(JOIN SLICE_SANITIZERS "," sanitizers)
    target_compile_options(project_options INTERFACE
        -fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(project_options INTERFACE -fsanitize=${sanitizers})
endif()

# libFuzzer's coverage instrumentation, on the code the fuzzer drives.
if(SLICE_BUILD_FUZZERS)
    target_compile_options(project_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
