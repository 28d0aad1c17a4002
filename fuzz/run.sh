#!/usr/bin/env bash
# Builds the two fuzzers, the view's and slice_explain's scripts', runs every
# seed of each once (each is a regression case), then fuzzes each for half of
# SECONDS (default 120). New inputs they find go to build/fuzz/corpus and
# build/fuzz/script_corpus, so that a longer run later starts from them.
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

fuzz slice_fuzzer fuzz/corpus 512
# A script's limits (views, slots, line length) are reached within a few
# kilobytes; longer inputs only slow each run.
fuzz script_fuzzer fuzz/script_corpus 4096 -dict=fuzz/script.dict
