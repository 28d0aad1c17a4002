#!/usr/bin/env bash
# Uses the .tar.gz and the .zip as a user would: unpacks each and runs the
# program in it, the .exe under wine. Each must hold the program and its
# README and license, and the program must write exactly the expected bytes
# and exit 0. (tools/fresh-root-proof.sh installs the .deb on a fresh system.)
#
# Usage: tools/check-packages.sh
#   after: cmake --workflow --preset package
#          cmake --workflow --preset package-windows
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
expected=$PWD/tests/e2e/expected_output.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The one package whose name matches the pattern.
package() {
    local found
    mapfile -t found < <(compgen -G "build/packages/$1" || true)
    if [ "${#found[@]}" -ne 1 ]; then
        fail "expected one build/packages/$1, found: ${found[*]:-none}"
    fi
    echo "$PWD/${found[0]}"
}

# Unpacks PACKAGE into the work folder and prints the folder it made.
unpack() {
    local into
    into=$work/$(basename "$1")
    mkdir "$into"
    (cd "$into" && cmake -E tar xf "$1")
    echo "$into"/*
}

# Unpacks PACKAGE, checks its files, and runs PROGRAM from it (through
# RUNNER) as the end-to-end tests run the build's own.
check() {  # PACKAGE PROGRAM [RUNNER...]
    local package=$1 program=$2 folder file
    shift 2
    folder=$(unpack "$package")
    for file in "bin/$program" share/doc/slice_demo/README.md share/doc/slice_demo/LICENSE; do
        [ -f "$folder/$file" ] || fail "$package lacks $file"
    done
    check_program_output "$expected" "$work" "$@" "$folder/bin/$program" || fail "$program from $package"
    echo "ok: $(basename "$package") ($(wc -c <"$package") bytes): bin/$program writes the expected bytes, exit 0"
}

tarball=$(package 'slice_demo-*-Linux.tar.gz')
zip=$(package 'slice_demo-*-win64.zip')
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || fail "needs wine64 to run the .exe"

check "$tarball" slice_demo
check "$zip" slice_demo.exe "$PWD/cmake/wine-run.sh" "$wine" "$work/wine-prefix"
