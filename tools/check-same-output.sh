#!/usr/bin/env bash
# Checks that slice_explain writes the same bytes as it did at an earlier
# commit: after a change that is not meant to change what it draws or says.
#
#   bash tools/check-same-output.sh [REF] [SEEDS]
#
# Builds REF (default HEAD) in a worktree of its own and the checkout as it
# stands, both with the release preset, then runs both programs on every
# shipped script, every script of the fuzzer's corpus and of the end-to-end
# tests, and SEEDS (default 300) random scripts, each as text, SVG, JSON,
# JSON with SVG, JSON lines and --predict answered from a file, at 80 and
# 36 columns and for one step: standard output,
# standard error and the exit status must agree byte for byte. The first
# difference is shown; every input is kept in build/same-output/inputs.
set -euo pipefail
# shellcheck source=tools/common.sh
source "$(dirname "$0")/common.sh"
cd "$project_root"

ref=${1:-HEAD}
seeds=${2:-300}
work=$project_root/build/same-output
base_tree=$work/base
inputs=$work/inputs
rm -rf "$inputs" "$work/runs"
mkdir -p "$inputs" "$work/runs"

commit=$(git rev-parse --verify "$ref^{commit}")
if [ ! -d "$base_tree" ] || [ "$(git -C "$base_tree" rev-parse HEAD 2>/dev/null)" != "$commit" ]; then
    git worktree remove --force "$base_tree" 2>/dev/null || rm -rf "$base_tree"
    git worktree prune
    git worktree add --detach "$base_tree" "$commit" >/dev/null
fi
build_release() {
    quietly "$3" cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release
    quietly "$3" cmake --build "$2" --target slice_explain
}
build_release "$base_tree" "$work/base-build" "$work/base-build.log"
build_release "$project_root" "$work/new-build" "$work/new-build.log"
base=$work/base-build/explain/slice_explain
new=$work/new-build/explain/slice_explain

# A random script: a few views made, copied, cut and grown, the routines
# called, lines printed; texts short and long, with quotes and backslashes;
# now and then a run of appends that makes a long block, a Prefix past its
# view's cap, or a name never assigned (the errors a run can stop on).
random_script() {
    RANDOM=$1
    local names=(a b c d e strSlice) texts=('"x"' '"yy"' '"aaa"' '""' '"a b"' '"q\"t"' '"b\\s"'
        '"a text of thirty-one characters"' '"] ["')
    local made=() lines=$((1 + RANDOM % 40)) i n
    for ((i = 0; i < lines; i++)); do
        local target=${names[RANDOM % ${#names[@]}]} text=${texts[RANDOM % ${#texts[@]}]}
        local source=""
        if [ ${#made[@]} -gt 0 ]; then
            source=${made[RANDOM % ${#made[@]}]}
        fi
        local kind=0
        [ -z "$source" ] || kind=$((RANDOM % 10))
        [ $((RANDOM % 60)) -ne 0 ] || source=zz
        case $kind in
        0)
            printf '%s = MakeList' "$target"
            for ((n = RANDOM % 6; n > 0; n--)); do printf ' %s' "${texts[RANDOM % ${#texts[@]}]}"; done
            printf '\n'
            ;;
        1) printf '%s = %s\n' "$target" "$source" ;;
        2) printf '%s = Prefix %s %d\n' "$target" "$source" $((RANDOM % 5)) ;;
        3) printf '%s = Append %s %s\n' "$target" "$source" "$text" ;;
        4) printf 'UpdateSlice %s %s\n' "$source" "$text" ;;
        5) printf 'GrowSlice %s %s\n' "$source" "$text" ;;
        6) printf 'PrintLine %s %s %s\n' "$text" "$source" "$source" ;;
        7)
            for ((n = 5 + RANDOM % 40; n > 0; n--)); do printf '%s = Append %s %s\n' "$source" "$source" "$text"; done
            ;;
        8) printf '# a comment\n%s = Prefix %s 0\n' "$target" "$source" ;;
        *) printf '%s = Append %s %s\n%s = %s\n' "$target" "$source" "$text" "$source" "$target" ;;
        esac
        [ "$kind" -ne 0 ] && [ "$kind" -ne 1 ] && [ "$kind" -ne 2 ] && [ "$kind" -ne 3 ] &&
            [ "$kind" -ne 8 ] && [ "$kind" -ne 9 ] || made+=("$target")
    done
}

for name in demo_run shared_slot_write two_appends_to_full two_appends_to_grown old_block_lives_on raw_elements; do
    cp "$(find explain -path "*scripts/$name.slice")" "$inputs/shipped_$name.slice"
done
for file in fuzz/script_corpus/*.slice tests/e2e/scripts/*.slice docs/explain/*.slice; do
    cp "$file" "$inputs/$(basename "$(dirname "$file")")_$(basename "$file")"
done
for ((seed = 1; seed <= seeds; seed++)); do
    random_script "$seed" >"$inputs/random_$seed.slice"
done

option_sets=("" "--width=36" "--format=svg" "--format=svg --width=36" "--format=json" "--format=json+svg"
    "--format=json+svg --width=36" "--step=2" "--format=svg --step=3 --width=50" "--format=json+svg --step=1"
    "--format=json-lines" "--predict" "--predict --width=36")
# A learner's answers for --predict: right, wrong and not answers at all,
# in a cycle long enough for any script's questions.
answers=$work/answers.txt
for ((n = 0; n < 400; n++)); do printf '%s\n' 1 2 x 3 " 2" 9 1 4; done >"$answers"

# Runs PROGRAM on every input with every set of options, each run's standard
# output, standard error and status kept in a file of its own under OUT.
run_all() {
    local program=$1 out=$2 input options n status
    mkdir -p "$out"
    cd "$inputs"
    for input in *.slice; do
        n=0
        for options in "${option_sets[@]}"; do
            n=$((n + 1))
            status=0
            # shellcheck disable=SC2086 # the options are words
            "$program" $options "$input" <"$answers" >"$out/$input.$n.stdout" 2>"$out/$input.$n.stderr" ||
                status=$?
            echo "$status" >"$out/$input.$n.status"
        done
    done
}
run_all "$base" "$work/runs/base" &
run_all "$new" "$work/runs/new"
wait $!
if ! diff -r "$work/runs/base" "$work/runs/new" >"$work/difference.txt"; then
    head -n 40 "$work/difference.txt" >&2
    fail "slice_explain's output differs from $ref's (all of it: $work/difference.txt; options by number: ${option_sets[*]/#/|})"
fi
runs=$(find "$work/runs/new" -name '*.status' | wc -l)
echo "same output as $ref ($(git rev-parse --short "$commit")): $runs runs of $(find "$inputs" -name '*.slice' | wc -l) scripts"
