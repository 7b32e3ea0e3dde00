#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, side by side,
# on a copy of its seed corpus in a temporary folder, so that fuzz/corpus/
# stays as committed. Prints one line per target and exits non-zero when a
# target crashed, hung or broke one of its properties.
#
#   scripts/fuzz.sh [target...]       default: every target in fuzz/corpus/
#
#   PATHKITE_FUZZ_SECONDS   seconds per target (default 60)
#
# A crash's input and the target's whole output are kept in
# build/fuzz/artifacts/; to run a crash again:
#   build/fuzz/fuzz_<target> build/fuzz/artifacts/<target>-crash-<hash>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${PATHKITE_FUZZ_SECONDS:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz: PATHKITE_FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" >&2
    exit 2
fi

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
for target in "${targets[@]}"; do
    if [ ! -f "fuzz/$target.cpp" ] || [ ! -d "fuzz/corpus/$target" ]; then
        echo "fuzz: no target '$target' (fuzz/$target.cpp and fuzz/corpus/$target/)" >&2
        exit 2
    fi
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

pids=()
for target in "${targets[@]}"; do
    cp -r "fuzz/corpus/$target" "$work/$target.corpus"
    # A run that takes over 10 s on one input counts as a hang.
    "build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$work/$target.corpus" >"$work/$target.log" 2>&1 &
    pids+=("$!")
done

status=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log="$work/$target.log"
    rc=0
    wait "${pids[$i]}" || rc=$?
    seeds=$(find "fuzz/corpus/$target" -type f | wc -l)
    corpus=$(find "$work/$target.corpus" -type f | wc -l)
    # A target that fails on a seed prints neither figure.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)
    line="runs ${runs:-?}, cov ${cov:-?}, corpus $seeds -> $corpus"
    if [ "$rc" -eq 0 ]; then
        printf 'fuzz: %-16s ok      %s\n' "$target" "$line"
    else
        status=1
        cp "$log" "$artifacts/$target.log"
        input=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
        printf 'fuzz: %-16s FAILED  %s, exit %s, input %s, log %s\n' \
            "$target" "$line" "$rc" "${input:-(none)}" "$artifacts/$target.log"
        # The report itself: the sanitizer's or the property's words.
        grep -m 3 -E 'ERROR: |runtime error|property broken|deadly signal|timeout' "$log" | sed 's/^/    /' >&2 || true
    fi
done
exit "$status"
