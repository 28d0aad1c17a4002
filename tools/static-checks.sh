#!/usr/bin/env bash
# clang-format, clang-tidy and cppcheck over the project's own sources, the
# scripts with ShellCheck, and the manual pages with mandoc and man; any
# finding fails. Reads the compile commands of the lint preset, which
# configures every target (tests, benchmarks, fuzzer) without building them.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset lint >/dev/null
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
mapfile -t compiled < <(grep -o '"file": "[^"]*"' build/lint/compile_commands.json | cut -d'"' -f4)
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)

echo "clang-format"
clang-format --dry-run --Werror "${sources[@]}"

echo "clang-tidy"
# (It counts the warnings it hid in system headers on stderr; that count is dropped.)
clang-tidy -p build/lint --quiet "${compiled[@]}" 2> >(grep -v "warnings generated" >&2)

# cppcheck takes the members that structured bindings read for unused.
echo "cppcheck"
cppcheck --project=build/lint/compile_commands.json --library=googletest --std=c++20 \
    --enable=warning,style,performance,portability --suppress=missingIncludeSystem \
    --suppress=unusedStructMember --inline-suppr --error-exitcode=1 --quiet

# -x follows each script's `source` of tools/common.sh.
echo "shellcheck"
shellcheck -x "${scripts[@]}"
# Each program's page as configured, with its version and date filled in.
echo "manual pages"
for page in build/lint/*.1; do
    mandoc -Tlint -Wstyle "$page"
    warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done
echo "static checks: clean"
