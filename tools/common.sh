# shellcheck shell=bash
# What the project's scripts share; sourced, never run on its own:
#   source "$(dirname "$0")/common.sh"    (from tools/; adjust the path elsewhere)

# The checkout this file belongs to.
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Ends the script with a message on standard error, naming fail_context if
# the script set it.
fail() {
    echo "FAIL${fail_context:+ ($fail_context)}: $*" >&2
    exit 1
}

# Runs COMMAND with everything it prints kept in LOG, which is shown only when
# the command fails.
#   quietly LOG COMMAND [ARG...]
quietly() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        fail "$* (its output is in $log)"
    }
}

# Runs PROGRAM as the end-to-end test runs the build's own and checks it:
# exactly the bytes of EXPECTED on standard output, nothing on standard error,
# exit status 0. The captured output is left in WORK_DIR.
#   check_program_output EXPECTED WORK_DIR PROGRAM [ARG...]
check_program_output() {
    local expected=$1 work=$2
    shift 2
    local IFS=';'  # CMake reads the program and its arguments as a list
    (cd "$work" && cmake -DCASE=file -DEXPECTED="$expected" "-DPROGRAM=$*" \
        -P "$project_root/tests/e2e/check_output.cmake")
}
