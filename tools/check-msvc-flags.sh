#!/usr/bin/env bash
# MSVC does not run here, but clang-cl takes MSVC's command line: configuring
# for Windows with it shows the flags an MSVC-style compiler gets from this
# project, in two configurations.
#   - A developer build (debug, every test, warnings as errors): each of the
#     project's own sources gets /W4 /permissive- -WX /Brepro and the
#     hardening, /sdl /guard:cf, and no GCC-style flag reaches the compiler
#     or the linker.
#   - The release build (SLICE_STATIC_PROGRAM on): everything slice_demo is
#     made of takes the static C runtime (-MT, never -MD) and /sdl
#     /guard:cf, its link /Brepro /guard:cf, and its version resource is
#     compiled in.
# Prints slice_demo's release commands.
#
# Usage: tools/check-msvc-flags.sh
#   (needs clang-cl-22, llvm-lib, llvm-rc and lld-link: Debian's clang-22,
#   llvm, lld and lld-22)
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
mkdir -p build

# Only configured: there are no Windows SDK headers here to compile against.
# Try-compiles make static libraries, which need no Windows libraries.
# Prints the commands that build TARGET... in that configuration.
configure() {  # NAME TARGETS CMAKE_ARGS...
    local build=build/msvc-flags-$1 targets=$2
    shift 2
    quietly "$build.log" cmake -S . -B "$build" -G Ninja --fresh \
        -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
        -DCMAKE_C_COMPILER=clang-cl-22 -DCMAKE_CXX_COMPILER=clang-cl-22 -DCMAKE_AR="$(command -v llvm-lib)" \
        -DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=/usr/src/googletest "$@"
    # shellcheck disable=SC2086 # the targets are words
    ninja -C "$build" -t commands $targets | sed "s|$PWD/||g"
}

# The compiles of the project's own sources, and the links, among COMMANDS.
own_compiles() { grep -E -- " -c -- (slice|demo|examples|tests|fuzz)/" <<<"$1" || true; }
links() { grep -E -- 'lld-link|link\.exe' <<<"$1" || true; }

# Fails unless each of LINES (a command each) holds every FLAG as a word.
each_has() {  # WHAT LINES FLAG...
    local what=$1 lines=$2 line flag
    shift 2
    [ -n "$lines" ] || fail "no $what found"
    while IFS= read -r line; do
        for flag in "$@"; do
            [[ " $line " == *" $flag "* ]] || fail "${line##* } ($what) lacks $flag"
        done
    done <<<"$lines"
}

developer=$(configure developer "slice_demo unit_tests slice_fuzzer_replay" \
    -DCMAKE_BUILD_TYPE=Debug -DSLICE_DEVELOPER_MODE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
each_has "developer compiles" "$(own_compiles "$developer")" /W4 /permissive- -WX /Brepro /sdl /guard:cf
gnu_style=' -(W(all|extra|pedantic|shadow|conversion|sign-conversion|old-style-cast|non-virtual-dtor|error|l,[^ ]*)|f[a-z-]+(=[^ ]*)?|static(-pie)?|pie|pthread|z)( |$)'
if grep -E -- "$gnu_style" <<<"$(own_compiles "$developer")"$'\n'"$(links "$developer")"; then
    fail "GCC-style flags above reach an MSVC-style compiler or linker"
fi
echo "ok: $(own_compiles "$developer" | wc -l) developer compiles get /W4 /permissive- -WX /Brepro /sdl /guard:cf; no GCC-style flag"

release=$(configure release slice_demo -DCMAKE_BUILD_TYPE=Release -DSLICE_STATIC_PROGRAM=ON)
compiles=$(grep -F -- ' -c -- ' <<<"$release" || true)
each_has "release compiles" "$compiles" -MT /Brepro /sdl /guard:cf
if grep -E -- ' -MDd? ' <<<"$compiles"; then
    fail "the release compiles above take the C runtime DLLs (-MD)"
fi
each_has "release link" "$(links "$release")" /Brepro /guard:cf
grep -qF 'slice_demo.rc' <<<"$release" || fail "the release build compiles no version resource"
echo "ok: $(wc -l <<<"$compiles") release compiles get -MT /Brepro /sdl /guard:cf, the link /Brepro /guard:cf, and the version resource is in"

echo "slice_demo's release build, as an MSVC-style compiler makes it:"
echo "$release"
