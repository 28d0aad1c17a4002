#!/usr/bin/env bash
# Checks the packages as a user, a packager and a scanner would: SHA256SUMS
# verifies them; each .tar.gz and .zip holds both programs, the README,
# license and (on Linux) manual pages, and each program in it writes exactly
# the expected bytes and exits 0 (the .exe files under wine); lintian finds
# nothing in the .deb; the Linux programs are hardened PIEs (checksec), whose
# own functions check the stack canary (the unstripped build); each .exe
# asks for ASLR and DEP and carries its version. (tools/fresh-root-proof.sh
# installs the .deb on a fresh system.)
#
# Usage: tools/check-packages.sh
#   after: cmake --workflow --preset package
#          cmake --workflow --preset package-windows
#   needs: wine64, lintian, checksec, binutils-mingw-w64-x86-64
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"
expected=$PWD/tests/e2e/expected_output.txt
version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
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

# Unpacks PACKAGE, checks that it holds FILE..., and runs PROGRAM from it
# (through RUNNER) as the end-to-end tests run the build's own. Prints the
# folder it unpacked into.
check() {  # PACKAGE PROGRAM "FILE..." [RUNNER...]
    local package=$1 program=$2 files=$3 folder file
    shift 3
    folder=$(unpack "$package")
    for file in "bin/$program" "bin/${program/slice_demo/slice_explain}" $files; do
        [ -f "$folder/$file" ] || fail "$package lacks $file"
    done
    check_program_output "$expected" "$work" "$@" "$folder/bin/$program" >&2 || fail "$program from $package"
    local explainer=${program/slice_demo/slice_explain}
    check_program_output "$project_root/docs/explain/demo_run.txt" "$work" "$@" "$folder/bin/$explainer" >&2 ||
        fail "$explainer from $package"
    echo "ok: $(basename "$package") ($(wc -c <"$package") bytes): bin/$program and bin/$explainer" \
        "write the expected bytes, exit 0" >&2
    echo "$folder"
}

tarball=$(package 'slice_demo-*-Linux.tar.gz')
zip=$(package 'slice_demo-*-win64.zip')
deb=$(package 'slice-demo_*.deb')
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || fail "needs wine64 to run the .exe"
docs="share/doc/slice-demo/README.md share/doc/slice-demo/LICENSE"

echo "== SHA256SUMS"
(cd build/packages && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not match the packages"
# Every file in the folder but the sums themselves is a package it lists.
mapfile -t listed < <(compgen -G 'build/packages/*' | grep -vE '/(SHA256SUMS|_CPack_Packages)$|\.sha256$' || true)
for name in "$tarball" "$zip" "$deb" "$(package 'slice_demo-*-source.tar.gz')" "${listed[@]}"; do
    grep -q "  $(basename "$name")\$" build/packages/SHA256SUMS || fail "SHA256SUMS lacks $(basename "$name")"
done

echo "== the .tar.gz and the .zip, used"
linux=$(check "$tarball" slice_demo "$docs share/man/man1/slice_demo.1.gz share/man/man1/slice_explain.1.gz")
# In a new wine prefix, or the one SLICE_WINE_PREFIX names (as the Windows
# builds' tests do, cmake/mingw-w64-x86_64.cmake).
windows=$(check "$zip" slice_demo.exe "$docs" "$PWD/cmake/wine-run.sh" "$wine" "${SLICE_WINE_PREFIX:-$work/wine-prefix}")

echo "== lintian on the .deb"
lintian --pedantic --fail-on error,warning,pedantic "$deb" || fail "lintian finds fault with $deb"
echo "ok: lintian --pedantic: no error, warning or pedantic tag"

echo "== checksec on the packaged Linux programs"
for program in slice_demo slice_explain; do
    security=$(checksec --file="$linux/bin/$program" --output=csv)
    echo "$security"
    for property in "Full RELRO" "NX enabled" "PIE enabled"; do
        [[ ",$security," == *",$property,"* ]] || fail "the packaged $program is not '$property'"
    done
done
# The stack protector leaves no name in a stripped static program: the
# unstripped one it was packed from shows the project's own functions
# calling __stack_chk_fail (and is that program: the same code).
unstripped=build/release/demo/slice_demo
for section in .text .rodata; do
    cmp <(objcopy -O binary --only-section="$section" "$unstripped" /dev/stdout) \
        <(objcopy -O binary --only-section="$section" "$linux/bin/slice_demo" /dev/stdout) \
        || fail "$unstripped is not the packaged program ($section differs)"
done
guarded=$(objdump -d --no-show-raw-insn "$unstripped" |
    awk '/^[0-9a-f]+ <.*>:$/ { function_name = $2 } /call.*<__stack_chk_fail>/ { print function_name }' |
    c++filt | grep -E '^<(main|.*\<(PrintLine|UpdateSlice|GrowSlice|StringSlice)\>.*)>:$' | sort -u || true)
[ -n "$guarded" ] || fail "no function of slice_demo's own checks its stack canary"
echo "ok: canary checked in $(wc -l <<<"$guarded") of slice_demo's own functions, such as $(head -1 <<<"$guarded")"
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
for program in slice_demo slice_explain; do
    cmp "$work/deb/usr/bin/$program" "$linux/bin/$program" || fail "the .deb and the .tar.gz hold different $program"
done

echo "== the .exe files: their security flags and version"
for program in slice_demo slice_explain; do
    exe=$windows/bin/$program.exe
    flags=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/^DllCharacteristics/,/^[^[:space:]]/s/^[[:space:]]\{1,\}//p')
    for flag in DYNAMIC_BASE NX_COMPAT HIGH_ENTROPY_VA; do
        grep -qxF "$flag" <<<"$flags" || fail "$program.exe lacks $flag"
    done
    resource=$(x86_64-w64-mingw32-windres -i "$exe" -O rc | sed 's/^[[:space:]]*//')
    IFS=. read -r major minor patch <<<"$version"
    for line in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
        "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
        'VALUE "ProductName", "slice_demo"' "VALUE \"OriginalFilename\", \"$program.exe\""; do
        grep -qxF "$line" <<<"$resource" || fail "$program.exe's version resource lacks: $line"
    done
    grep -qE '^VALUE "(FileDescription|LegalCopyright)", ".+"$' <<<"$resource" || fail "$program.exe lacks a description"
    echo "ok: $program.exe: $(tr '\n' ' ' <<<"$flags")and version $version"
done
