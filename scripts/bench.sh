#!/usr/bin/env bash
# Runs the benchmark: installs what is missing, builds pathkite.exe and the
# benchmark programs (Windows build), and runs bench.exe under Wine on a
# virtual display and a fresh 32-bit prefix, printing its figures.
#
#     bash scripts/bench.sh [bench.exe options]
#
# Options are passed on to bench.exe (--rounds N, --warmup N,
# --launch-rounds N, --idle-seconds N, --request-rounds N, --only requests).
# With PATHKITE_BENCH_CPUS set (a list for taskset, e.g. 0,1) the whole Wine
# session runs on those processors only, as on a machine with that many: the
# display, the wineserver, Wine's desktop and tray, and every program
# measured. The machine's load (uptime) is printed before and after, since
# the figures are read beside it.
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

echo "bench: before: $(uptime)" >&2
echo "bench: processors: $(taskset -pc $$ | sed 's/.*: //')" >&2
source scripts/wine-session.sh || exit 1
status=0
wine "$build/bench.exe" \
    --pathkite "$(winpath "${PATHKITE_BENCH_EXE:-$build/pathkite.exe}")" \
    --floor "$(winpath "$build/floor.exe")" \
    --bare "$(winpath "$build/bare.exe")" \
    --request-floor "$(winpath "$build/request_floor.exe")" \
    "$@" || status=$?
echo "bench: after: $(uptime)" >&2
exit "$status"
