#!/usr/bin/env bash
# Measures the program and its view, printing figures and ratios; it fails
# only when something does not build or run, or a run pays for what it did
# not ask for, never on a number.
#
#   1. The whole run: the release slice_demo beside a C program that writes
#      the same six lines with six write calls, hardened as slice_demo is and
#      linked statically and dynamically: instructions (callgrind), wall time
#      (hyperfine) and heap allocations.
#   2. The view: Google Benchmark of Append, copy, Prefix and TextForm beside
#      std::vector and a plain join.
#   3. slice_explain: the script runner without pictures beside the same
#      calls in C++, a step's pictures and narration as its blocks grow, and
#      what the wrong rules' whole-run machines and the questions add to a
#      step of a whole run.
#   4. What slice_explain's runs spend on questions (callgrind): the
#      instructions in the question code and in the wrong rules' machines,
#      which a run that asks nothing must never reach.
#   5. The page: time to its first picture beside a blank page's, in
#      Chromium, Firefox and WebKit, opened as a file and served
#      (web/bench/first_picture.mjs), where the web build and npm ci are.
#
# Usage: bench/run.sh [--quick]    (--quick: a smoke run with tiny sizes)
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/../tools/common.sh"
cd "$project_root"

quick=false
[ "${1:-}" = --quick ] && quick=true
runs=1000
$quick && runs=20

out=build/bench-run
mkdir -p "$out"
quietly "$out/build.log" cmake --workflow --preset bench
demo=build/bench/demo/slice_demo

names=("C, dynamic" "C, static" "slice_demo")
programs=(build/bench/bench/six_lines_dynamic build/bench/bench/six_lines_static "$demo")

# A comparison only means something if all three do the same thing.
"$demo" >"$out/expected"
for program in "${programs[@]}"; do
    "$program" | cmp -s - "$out/expected" || fail "$program writes other bytes than $demo"
done

# Heap allocations the program asks for (calls of operator new), read off
# callgrind's call graph: a static program gives memcheck no allocator to
# replace, but its calls are counted all the same.
allocations_in() {
    callgrind_annotate --tree=caller "$1" | awk '
        /^ *$/ { callers = 0; next }
        / < / { if (match($0, /\(([0-9]+)x\)/, m)) callers += m[1]; next }
        / \* / { if (index($0, ":operator new(unsigned long) [")) total += callers; callers = 0 }
        END { print total + 0 }'
}

# Every program runs with an empty environment: glibc's start-up reads each
# variable, so the caller's environment would add its own cost to all three
# and make the figures differ from one shell to the next.
instructions=()
allocations=()
for i in "${!programs[@]}"; do
    profile=$out/callgrind.$i
    instructions+=("$(env -i "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$profile" \
        "${programs[$i]}" 2>&1 >/dev/null | awk '/Collected :/ {print $4}')")
    allocations+=("$(allocations_in "$profile")")
done

env -i "$(command -v hyperfine)" --shell=none --warmup 20 --runs "$runs" --style none --export-csv "$out/times.csv" \
    "${programs[@]}" >/dev/null 2>&1
# Columns: command,mean,stddev,median,user,system,min,max (seconds).
mapfile -t medians < <(awk -F, 'NR > 1 {print $4}' "$out/times.csv")

echo "The whole run, in an empty environment ($runs timed runs each; instructions counted by callgrind)"
printf '%-12s %13s %9s %9s %12s %11s %12s\n' program instructions "/C static" "/C dyn" "median us" "/C dyn" \
    allocations
for i in 0 1 2; do
    awk -v name="${names[$i]}" -v ins="${instructions[$i]}" -v cs="${instructions[1]}" \
        -v cd="${instructions[0]}" -v t="${medians[$i]}" -v td="${medians[0]}" -v allocs="${allocations[$i]}" 'BEGIN {
            printf "%-12s %13d %9.2f %9.2f %12.1f %11.2f %12d\n", name, ins, ins / cs, ins / cd, t * 1e6, t / td, allocs }'
done
echo "targets: slice_demo instructions <= 1.3x C static; slice_demo median <= C dynamic"
echo

if $quick; then
    build/bench/bench/slice_bench --quick --benchmark_color=false
else
    build/bench/bench/slice_bench --benchmark_color=false
fi

echo
if $quick; then
    build/bench/bench/explain_bench --quick --benchmark_color=false
else
    build/bench/bench/explain_bench --benchmark_color=false
fi

# A run asks only for --predict and the JSON formats: every other run must
# reach no question and no wrong rule's machine. Each function is counted
# with all it calls, under every signature it has.
explain=build/bench/explain/slice_explain
question_code=(QuestionsOf WrongMachines::Step Machine::Run)
inclusive_in() {
    callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$1" | awk -v name=":$2(" '
        index($0, name) { gsub(/,/, "", $1); total += $1 }
        END { print total + 0 }'
}
echo
echo "What a run spends on questions: instructions (callgrind) in each function with all it calls"
printf '%-48s %5s %10s' run asks all
printf ' %20s' "${question_code[@]}"
echo
for run in "--script=demo_run" "--script=demo_run --format=svg" "--script=old_block_lives_on" \
    "--script=demo_run --format=json" "--script=old_block_lives_on --format=json-lines"; do
    read -ra arguments <<<"$run"
    asks=no
    [[ $run == *--format=json* ]] && asks=yes
    profile=$out/callgrind.explain
    all=$(env -i "$(command -v valgrind)" --tool=callgrind --callgrind-out-file="$profile" \
        "$explain" "${arguments[@]}" 2>&1 >/dev/null | awk '/Collected :/ {print $4}')
    printf '%-48s %5s %10d' "$run" "$asks" "$all"
    for function in "${question_code[@]}"; do
        spent=$(inclusive_in "$profile" "$function")
        printf ' %20d' "$spent"
        if [ "$asks" = no ] && [ "$spent" -ne 0 ]; then
            fail "slice_explain $run asks nothing, yet runs $function"
        elif [ "$asks" = yes ] && [ "$spent" -eq 0 ]; then
            fail "callgrind finds no $function in slice_explain $run, which asks: renamed? Say so here"
        fi
    done
    echo
done
echo "(a run that asks nothing reaches none of them; Machine::Run also runs each question's one-step machines)"

echo
if [ -f build/web/site/index.html ] && [ -d node_modules/playwright-core ]; then
    loads=15
    $quick && loads=3
    node web/bench/first_picture.mjs build/web/site "$loads"
else
    echo "The page's first picture: not measured (needs build/web/site, cmake --workflow --preset web, and npm ci)"
fi
