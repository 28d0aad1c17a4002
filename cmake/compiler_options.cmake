# Every per-compiler flag of the project, in one place. The project's own
# targets link project_options; third-party code keeps its own flags.
# Warnings become errors only where CMAKE_COMPILE_WARNING_AS_ERROR is on (the
# developer and CI presets), never in the build a user runs.
add_library(project_options INTERFACE)

if(MSVC)
    # cl and clang-cl. /Brepro: the PE time stamp is a hash of the contents, not
    # the clock, so a rebuild is identical; debug links are incremental and
    # never were.
    target_compile_options(project_options INTERFACE /W4 /permissive- /Brepro)
    target_link_options(project_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:/Brepro>)
else()
    # GCC and Clang, MinGW and Apple Clang included.
    target_compile_options(project_options INTERFACE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor)
endif()

# valgrind (3.19) cannot read DWARF 5, clang's default; DWARF 4 describes the
# same program. The flag sets the version only where debug information is on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT MSVC)
    target_compile_options(project_options INTERFACE -fdebug-default-version=4)
endif()

# Static linking, for the programs that link project_static_link: glibc and
# MinGW link statically; Apple's linker refuses -static and MSVC has no such
# flag, so elsewhere those programs are linked the ordinary way.
add_library(project_static_link INTERFACE)
if((CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$") OR (WIN32 AND NOT MSVC))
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
