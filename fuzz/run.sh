#!/usr/bin/env bash
# Builds the two fuzzers, the view's and slice_explain's scripts', runs every
# seed of each once (each is a regression case), then fuzzes each for half of
# SECONDS (default 120); the two run side by side, so the whole takes half
# of SECONDS. New inputs they find go to build/fuzz/corpus and
# build/fuzz/script_corpus, so that a longer run later starts from them.
# Each fuzzer's output is shown whole once both are done.
#
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/../tools/common.sh"
cd "$project_root"
seconds=${1:-120}
each=$(((seconds + 1) / 2))

mkdir -p build
quietly build/fuzz-build.log cmake --workflow --preset fuzz

# fuzz NAME SEEDS MAX_LEN [libFuzzer flags]
fuzz() {
    local name=$1 seeds=$2 max_len=$3
    shift 3
    local fuzzer=build/fuzz/fuzz/$name found=build/fuzz/${seeds#fuzz/}
    mkdir -p "$found"
    echo "== $name: the seeds in $seeds, then $each seconds"
    "$fuzzer" -runs=0 "$@" "$seeds"
    "$fuzzer" -max_total_time="$each" -max_len="$max_len" -print_final_stats=1 -artifact_prefix=build/fuzz/ \
        "$@" "$found" "$seeds"
}

logs=build/fuzz/logs
mkdir -p "$logs"
fuzz slice_fuzzer fuzz/corpus 512 >"$logs/slice_fuzzer.log" 2>&1 &
view=$!
# A script's limits (views, slots, line length) are reached within a few
# kilobytes; longer inputs only slow each run.
fuzz script_fuzzer fuzz/script_corpus 4096 -dict=fuzz/script.dict >"$logs/script_fuzzer.log" 2>&1 &
scripts=$!
status=0
wait "$view" || status=1
wait "$scripts" || status=1
cat "$logs/slice_fuzzer.log" "$logs/script_fuzzer.log"
[ "$status" -eq 0 ] || fail "a fuzzer failed (its output above)"
