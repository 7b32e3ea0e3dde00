#!/usr/bin/env bash
# Runs the benchmark: installs what is missing, builds pathkite.exe and the
# benchmark programs (Windows build), and runs bench.exe under Wine on a
# virtual display and a fresh 32-bit prefix, printing its figures.
#
#     bash scripts/bench.sh [bench.exe options]
#
# Options are passed on to bench.exe (--rounds N, --warmup N,
# --launch-rounds N, --idle-seconds N). With PATHKITE_BENCH_CPUS set (a
# list for taskset, e.g. 0,1) the display, Wine and the programs all run on
# those processors only, as on a machine with that many.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${_PATHKITE_BENCH_BUILT:-} ]]; then
    scripts/setup.sh
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target bench
    if [[ -n ${PATHKITE_BENCH_CPUS:-} ]]; then
        echo "bench: running on processors $PATHKITE_BENCH_CPUS only" >&2
        _PATHKITE_BENCH_BUILT=1 exec taskset -c "$PATHKITE_BENCH_CPUS" bash "$(pwd)/scripts/bench.sh" "$@"
    fi
fi

build=$(pwd)/build/windows
# The Windows path of a Linux path: drive Z: is the Linux root under Wine.
winpath() {
    local p="Z:$1"
    echo "${p//\//\\}"
}

source scripts/wine-session.sh || exit 1
wine "$build/bench.exe" \
    --pathkite "$(winpath "$build/pathkite.exe")" \
    --floor "$(winpath "$build/floor.exe")" \
    --bare "$(winpath "$build/bare.exe")" \
    "$@"
