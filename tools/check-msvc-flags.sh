#!/usr/bin/env bash
# MSVC does not run here, but clang-cl takes MSVC's command line: configuring
# for Windows with it shows the flags an MSVC-style compiler gets from this
# project. Checks that every one of the project's own sources gets /W4
# /permissive- and, with warnings as errors, -WX, and that no GCC-style flag
# reaches the compiler or the linker; prints slice_demo's commands.
#
# Usage: tools/check-msvc-flags.sh
#   (needs clang-cl-22, llvm-lib and lld-link: Debian's clang-22, llvm and lld)
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
build=build/msvc-flags

# Only configured: there are no Windows SDK headers here to compile against.
# Try-compiles make static libraries, which need no Windows libraries.
mkdir -p build
quietly "$build.log" cmake -S . -B "$build" -G Ninja --fresh \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DCMAKE_C_COMPILER=clang-cl-22 -DCMAKE_CXX_COMPILER=clang-cl-22 -DCMAKE_AR="$(command -v llvm-lib)" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DSLICE_STATIC_PROGRAM=ON \
    -DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=/usr/src/googletest

commands=$(ninja -C "$build" -t commands slice_demo unit_tests)
own=$(grep -E -- "-c -- $PWD/(slice|demo|tests|fuzz)/" <<<"$commands" || true)
links=$(grep -E -- 'lld-link|link\.exe' <<<"$commands" || true)
if [ -z "$own" ] || [ -z "$links" ]; then
    fail "no compile or link commands found in $build"
fi

status=0
while IFS= read -r command; do
    source=${command##* }
    for flag in /W4 /permissive- -WX; do
        [[ " $command " == *" $flag "* ]] || { echo "FAIL: $source is compiled without $flag" >&2; status=1; }
    done
done <<<"$own"
gnu_style=' -(W(all|extra|pedantic|shadow|conversion|sign-conversion|old-style-cast|non-virtual-dtor|error)|fdebug-default-version=[0-9]+|static|pthread)( |$)'
if grep -E -- "$gnu_style" <<<"$own"$'\n'"$links"; then
    echo "FAIL: GCC-style flags above reach an MSVC-style compiler or linker" >&2
    status=1
fi

echo "slice_demo, as an MSVC-style compiler builds it:"
ninja -C "$build" -t commands slice_demo | sed "s|$PWD/||g"
[ "$status" -eq 0 ] && echo "MSVC-style flags: $(wc -l <<<"$own") compiles of the project's own sources get /W4 /permissive- -WX; no GCC-style flag"
exit "$status"
