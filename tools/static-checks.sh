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

# One clang-tidy per file, as many at once as there are cores (one after
# another they took eight minutes), each file's findings printed once it is
# done, so that files checked side by side do not mix their lines; any
# finding fails. (Each counts the warnings it hid in system headers; that
# count is dropped.)
echo "clang-tidy"
# shellcheck disable=SC2016 # the command is the child shell's, given the file as $1
printf '%s\0' "${compiled[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c \
    'findings=$(clang-tidy -p build/lint --quiet "$1" 2>&1); status=$?
    [ -z "$findings" ] || grep -v "warnings generated" <<<"$findings" || true
    exit "$status"' clang-tidy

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
