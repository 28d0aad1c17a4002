#!/usr/bin/env bash
# Runs the demo program in the ways only a POSIX shell can arrange and checks
# what it did: exactly the expected bytes on standard output where they can be
# read, nothing on standard error, exit status 0. Where standard output fails,
# the program must still try every one of its six lines, which strace shows
# when it is present. Written for bash 3.2 and later.
#
# Usage: check_posix_run.sh CASE COMMAND [ARG...]
#   pipe          standard output a pipe
#   empty-env     no environment at all
#   writes        one write per line, seen by strace
#   closed        standard output closed
#   full          standard output /dev/full
#   broken-pipe   standard output a pipe whose reader is gone
# Exit status: 0 passed, 1 failed, 77 skipped (it prints what is missing).
set -uo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/../../tools/common.sh"

case_name=$1
shift
fail_context=$case_name
expected=$(dirname "$0")/expected_output.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
err=$work/err

skip() {
    echo "skipped: $*"
    exit 77
}

# GNU env 8.31 or later can put SIGPIPE back to its default for a command, in
# case it was inherited as ignored, which would hide a program that dies of it.
have_default_signal() { env --default-signal=PIPE true >/dev/null 2>&1; }

# E2E_TRACE=off turns tracing off where strace would not see the program itself.
have_strace() {
    [ "${E2E_TRACE:-on}" != off ] && command -v strace >/dev/null 2>&1 && have_default_signal
}

# Runs the program with the redirections of its caller, under strace, keeping
# every write the program made into $work/trace. LeakSanitizer cannot run
# under a tracer, so it is turned off for these runs only.
traced() {
    env --default-signal=PIPE ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
        strace -qq -s 4096 -e trace=write,writev,pwrite64,pwritev -e signal=none \
        -o "$work/trace" "$@"
}

# Every write to descriptor 1 must be one whole expected line, in order.
check_trace() {
    local want got
    want=$(while IFS= read -r line; do
        printf 'write(1, "%s\\n", %d)\n' "$line" $((${#line} + 1))
    done <"$expected")
    got=$(grep -E '^[a-z0-9]+\(1,' "$work/trace" | sed 's/ *= [^=]*$//')
    [ "$got" = "$want" ] || fail "writes to standard output were:
$got
expected one write per line:
$want"
}

check_quiet_success() {
    [ "$status" -eq 0 ] || fail "exit status $status, expected 0"
    [ ! -s "$err" ] || fail "wrote to standard error: $(head -c 500 "$err")"
}

check_output() {
    cmp "$out" "$expected" >&2 || fail "standard output differs from $expected"
}

# For the cases whose standard output fails: runs the program with whatever
# standard output this function was given, and where strace is present runs
# it once more under strace, to see that every line was still tried.
run_with_failing_output() {
    "$@" 2>"$err" || status=$?
    if have_strace; then
        check_quiet_success
        traced "$@" 2>"$err" || status=$?
        check_trace
    fi
}

status=0
case $case_name in
pipe)
    "$@" 2>"$err" | cat >"$out"
    status=${PIPESTATUS[0]}
    check_output
    ;;
empty-env)
    env -i "$@" >"$out" 2>"$err" || status=$?
    check_output
    ;;
writes)
    have_strace || skip "needs strace and GNU env 8.31 or later"
    traced "$@" >"$out" 2>"$err" || status=$?
    check_output
    check_trace
    ;;
closed)
    run_with_failing_output "$@" >&-
    ;;
full)
    [ -w /dev/full ] || skip "needs /dev/full"
    run_with_failing_output "$@" >/dev/full
    ;;
broken-pipe)
    have_default_signal || skip "needs GNU env 8.31 or later, to reset SIGPIPE"
    # A pipe whose reader is gone before the program starts: open the FIFO
    # read-write on descriptor 8 so that opening its write end on 9 does not
    # wait, then close the read side.
    mkfifo "$work/fifo"
    exec 8<>"$work/fifo"
    exec 9>"$work/fifo"
    exec 8<&-
    env --default-signal=PIPE printf x >&9 2>/dev/null
    probe=$?
    [ "$probe" -eq 141 ] || fail "the pipe is not broken: a plain writer ended with $probe, expected 141"
    run_with_failing_output env --default-signal=PIPE "$@" >&9
    ;;
*)
    fail "unknown case"
    ;;
esac
check_quiet_success
echo "ok ($case_name)"
