#!/usr/bin/env bash
# Runs a Windows program under wine, in a wine prefix of its own and with
# wine's own messages off, so that the program's standard streams carry only
# what the program writes. Only a DLL that wine cannot load is still named:
# a program that cannot start then says why, not just "status 53".
#
# Usage: wine-run.sh WINE64 PREFIX_DIR PROGRAM.exe [ARG...]
set -euo pipefail
wine=$1
export WINEPREFIX=$2 WINEDEBUG=-all,err+module
shift 2

# wineserver -w waits until the prefix's server has saved the prefix and gone.
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=$(command -v wineserver || echo true)

# Sets up a new prefix. What wine reports on the way goes to a log, not into
# a program's output. wineboot copies some 700 MB of DLLs into the prefix and
# still succeeds when a copy is cut short (a full disk), leaving programs that
# cannot start; so the setup counts only once the server has written the whole
# prefix and a program of wine's own starts and exits as told.
set_up_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    {
        "$wine" wineboot --init && "$server" -w && "$wine" cmd.exe /c exit 0
    } </dev/null >"$WINEPREFIX.log" 2>&1
}

# Once per prefix, under a lock so that parallel tests wait for it. A failed
# setup is tried once more; if that fails too, wine's own report and the free
# space say why.
if [ ! -e "$WINEPREFIX/.ready" ]; then
    (
        flock 9
        if [ ! -e "$WINEPREFIX/.ready" ]; then
            set_up_prefix || set_up_prefix || {
                status=$?
                printf 'wine-run.sh: wine could not set up %s (status %s):\n' "$WINEPREFIX" "$status" >&2
                cat "$WINEPREFIX.log" >&2
                df -h "$WINEPREFIX" >&2
                exit "$status"
            }
            touch "$WINEPREFIX/.ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
