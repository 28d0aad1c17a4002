#!/usr/bin/env bash
# Builds the fuzzer, runs every seed in fuzz/corpus once (each is a regression
# case), then fuzzes for SECONDS (default 120). New inputs it finds go to
# build/fuzz/corpus, so that a longer run later starts from them.
#
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}

mkdir -p build
cmake --workflow --preset fuzz >build/fuzz-build.log 2>&1 || { cat build/fuzz-build.log; exit 1; }
fuzzer=build/fuzz/fuzz/slice_fuzzer
found=build/fuzz/corpus
mkdir -p "$found"

"$fuzzer" -runs=0 fuzz/corpus
"$fuzzer" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 -artifact_prefix=build/fuzz/ \
    "$found" fuzz/corpus
