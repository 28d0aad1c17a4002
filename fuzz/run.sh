#!/usr/bin/env bash
# Builds the fuzzer, runs every seed in fuzz/corpus once (each is a regression
# case), then fuzzes for SECONDS (default 120). New inputs it finds go to
# build/fuzz/corpus, so that a longer run later starts from them.
#
# Usage: fuzz/run.sh [SECONDS]
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/../tools/common.sh"
cd "$project_root"
seconds=${1:-120}

mkdir -p build
quietly build/fuzz-build.log cmake --workflow --preset fuzz
fuzzer=build/fuzz/fuzz/slice_fuzzer
found=build/fuzz/corpus
mkdir -p "$found"

"$fuzzer" -runs=0 fuzz/corpus
"$fuzzer" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 -artifact_prefix=build/fuzz/ \
    "$found" fuzz/corpus
