#!/usr/bin/env bash
# Runs the demo program one way a user might and checks what it did: exactly
# the expected bytes on standard output where they can be read, nothing on
# standard error, exit status 0. Where standard output fails, the program must
# still try every one of its six lines, which strace shows when it is present.
#
# Usage: check_run.sh CASE COMMAND [ARG...]
#   CASE: plain arguments stdin empty-env file writes closed full broken-pipe
# Exit status: 0 passed, 1 failed, 77 skipped (a tool the case needs is missing).
set -uo pipefail

case_name=$1
shift
expected=$(dirname "$0")/expected_output.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
err=$work/err

fail() {
    echo "FAIL ($case_name): $*" >&2
    exit 1
}

# E2E_TRACE=off turns tracing off where strace would not see the program itself.
have_strace() { [ "${E2E_TRACE:-on}" != off ] && command -v strace >/dev/null 2>&1; }

# Runs the program with the redirections of its caller, under strace, keeping
# every write the program made into $work/trace. LeakSanitizer cannot run
# under a tracer, so it is turned off for these runs only. SIGPIPE is put back
# to its default in case it was inherited as ignored, which would hide a
# program that dies of it.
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

status=0
case $case_name in
plain)
    "$@" 2>"$err" | cat >"$out"
    status=${PIPESTATUS[0]}
    check_output
    ;;
arguments)
    "$@" one --help -x '' 'two words' >"$out" 2>"$err" || status=$?
    check_output
    ;;
stdin)
    "$@" <<<'input the program must not read' >"$out" 2>"$err" || status=$?
    check_output
    ;;
empty-env)
    env -i "$@" >"$out" 2>"$err" || status=$?
    check_output
    ;;
file)
    "$@" >"$out" 2>"$err" || status=$?
    check_output
    ;;
writes)
    have_strace || exit 77
    traced "$@" >"$out" 2>"$err" || status=$?
    check_output
    check_trace
    ;;
closed)
    "$@" >&- 2>"$err" || status=$?
    if have_strace; then
        check_quiet_success
        traced "$@" >&- 2>"$err" || status=$?
        check_trace
    fi
    ;;
full)
    [ -w /dev/full ] || exit 77
    "$@" >/dev/full 2>"$err" || status=$?
    if have_strace; then
        check_quiet_success
        traced "$@" >/dev/full 2>"$err" || status=$?
        check_trace
    fi
    ;;
broken-pipe)
    # A pipe whose reader is gone before the program starts: open the FIFO
    # read-write so that opening its write end does not wait, then close the
    # read side. SIGPIPE is put back to its default in case it was inherited
    # as ignored, which would hide the fault this case looks for.
    mkfifo "$work/fifo"
    exec {keep}<>"$work/fifo"
    exec {sink}>"$work/fifo"
    exec {keep}<&-
    env --default-signal=PIPE printf x >&"$sink" 2>/dev/null
    probe=$?
    [ "$probe" -eq 141 ] || fail "the pipe is not broken: a plain writer ended with $probe, expected 141"
    env --default-signal=PIPE "$@" >&"$sink" 2>"$err" || status=$?
    if have_strace; then
        check_quiet_success
        traced "$@" >&"$sink" 2>"$err" || status=$?
        check_trace
    fi
    ;;
*)
    fail "unknown case"
    ;;
esac
check_quiet_success
echo "ok ($case_name)"
