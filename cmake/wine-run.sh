#!/usr/bin/env bash
# Runs a Windows program under wine, in a wine prefix of its own and with
# wine's own messages off, so that the program's standard streams carry only
# what the program writes.
#
# Usage: wine-run.sh WINE64 PREFIX_DIR PROGRAM.exe [ARG...]
set -euo pipefail
wine=$1
export WINEPREFIX=$2 WINEDEBUG=-all
shift 2

# The first run of a new prefix sets it up and reports that on standard error;
# do that once, quietly, under a lock so that parallel tests wait for it.
if [ ! -e "$WINEPREFIX/.ready" ]; then
    mkdir -p "$WINEPREFIX"
    (
        flock 9
        if [ ! -e "$WINEPREFIX/.ready" ]; then
            "$wine" wineboot --init </dev/null >/dev/null 2>&1
            touch "$WINEPREFIX/.ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
