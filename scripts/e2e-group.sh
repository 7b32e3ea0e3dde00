#!/usr/bin/env bash
# e2e-group.sh: runs one group of the end-to-end tests in a Wine session of
# its own (a new Xvfb display and a fresh prefix, scripts/wine-session.sh),
# so that groups can run side by side and whatever happens to one session's
# Wine (its desktop process going down, say) stays in that group.
#
# Usage:
#     e2e-group.sh [--limit SECONDS] E2E_TESTS_EXE GTEST_FILTER
#         Runs the tests that GTEST_FILTER selects and fails when they fail,
#         when the filter selects no test, or when they run longer than
#         SECONDS: then it prints what the session's processes were doing,
#         stops the tests, and runs them once more in a new session (the
#         session is still ended here).
#     e2e-group.sh --uncovered E2E_TESTS_EXE GTEST_FILTER
#         Fails, naming them, when the test program holds tests that
#         GTEST_FILTER (the groups' filters joined with ':') does not select:
#         a test suite that no group takes in would never run.
#
# The program under test is named by PATHKITE_EXE (and PATHKITE_SETUP), as
# ctest's environment sets it. A session of the caller's (DISPLAY,
# WINEPREFIX, PATHKITE_WINEPREFIX, PATHKITE_USE_CURRENT_DISPLAY) is not used:
# each group gets its own.
set -uo pipefail

mode=run
limit=0
case ${1:-} in
    --uncovered) mode=uncovered; shift ;;
    --limit) limit=$2; shift 2 ;;
esac
if [[ $# -ne 2 ]]; then
    echo "usage: $0 [--limit SECONDS | --uncovered] E2E_TESTS_EXE GTEST_FILTER" >&2
    exit 2
fi
exe=$1
filter=$2

unset PATHKITE_USE_CURRENT_DISPLAY PATHKITE_WINEPREFIX
# The tests drive pop-up menus with X key events, which reach Wine's windows
# only when Wine manages them (unmanaged, the X focus stays on the root
# window); that costs about 2 s each time a window is hidden.
export PATHKITE_WINE_MANAGED=${PATHKITE_WINE_MANAGED:-Y}
# shellcheck source=wine-session.sh
source "$(dirname "$0")/wine-session.sh" || exit 1

output=$(mktemp "${TMPDIR:-/tmp}/pathkite-e2e-group.XXXXXX") || exit 1
trap 'rm -f -- "$output" "$output.pid" "$output.done"; wine_session_end' EXIT

if [[ $mode == uncovered ]]; then
    if ! wine "$exe" --gtest_list_tests "--gtest_filter=-$filter" >"$output"; then
        echo "e2e-group: $exe --gtest_list_tests failed" >&2
        exit 1
    fi
    # Suite lines start in the first column, their tests are indented; the
    # line gtest_main prints first is neither.
    left=$(tr -d '\r' <"$output" | grep -v -e '^Running main() from ' -e '^$')
    if [[ -n $left ]]; then
        echo "e2e-group: these tests are in no group of the end-to-end tests" \
             "(add their suite to a group in CMakeLists.txt):" >&2
        echo "$left" >&2
        exit 1
    fi
    echo "e2e-group: every test is in a group"
    exit 0
fi

# What the session's processes were doing, printed when the tests ran too
# long, before the session is ended: each Linux process of the prefix with
# its threads' states (the kernel call a thread waits in); where gdb is
# installed, the Linux stacks of the test program's, the program's and
# Explorer's threads (Wine's Unix side: a thread stuck there, in a signal
# handler say, is one that winedbg cannot stop to look at); every Windows
# thread's backtrace (winedbg attaches to each process and lets it go on);
# and the display's top-level windows.
report_hang() {
    local pids=() d p
    for d in /proc/[0-9]*; do
        { tr '\0' '\n' <"$d/environ"; } 2>/dev/null |
            grep -qxF "WINEPREFIX=$WINEPREFIX" && pids+=("${d#/proc/}")
    done
    echo "e2e-group: the processes of the Wine session (prefix $WINEPREFIX) and their threads:"
    [[ ${#pids[@]} -gt 0 ]] &&
        ps -L -o pid,lwp,stat,wchan:28,etime,args -p "$(IFS=,; echo "${pids[*]}")"
    if command -v gdb >/dev/null; then
        for p in "${pids[@]}"; do
            # Wine names a process's Linux thread after its executable.
            case $(cat "/proc/$p/comm" 2>/dev/null) in
                services.exe|winedevice.exe|plugplay.exe|svchost.exe|rpcss.exe) continue ;;
                *.exe) ;;
                *) continue ;;
            esac
            echo "e2e-group: the Linux stacks of process $p ($({ tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null)):"
            timeout -k 5 30 gdb -p "$p" -batch -ex "thread apply all bt 30" </dev/null 2>&1 |
                grep -e '^Thread ' -e '^#'
        done
    fi
    echo "e2e-group: the backtraces of the session's Windows threads:"
    timeout -k 5 60 winedbg --command "bt all" </dev/null 2>&1
    echo "e2e-group: the top-level windows of the display $DISPLAY:"
    timeout -k 5 10 xwininfo -root -children 2>&1
} >&2

# Runs the tests and gives their exit status: 124 when they ran longer than
# $limit seconds and were stopped (ended here before ctest's own time limit,
# which would kill this script and leave the session's Xvfb and wineserver
# behind). A watchdog reports the hang first, then stops them as timeout
# stops at its limit (SIGALRM); timeout's own limit, later, holds should the
# report hang.
run_tests() {
    local command=(wine "$exe" "--gtest_filter=$filter")
    if [[ $limit -le 0 ]]; then
        "${command[@]}" | tee "$output"
        return "${PIPESTATUS[0]}"
    fi
    local pid_file=$output.pid done_file=$output.done watchdog status
    rm -f -- "$pid_file" "$done_file"
    (
        for ((waited = 0; waited < limit; waited++)); do
            sleep 1
            # Done, or this script was ended (its session with it).
            [[ -e $done_file ]] && exit 0
            kill -0 $$ 2>/dev/null || exit 0
        done
        echo "e2e-group: the tests have run for $limit s; stopping them" >&2
        report_hang
        [[ -e $done_file ]] || kill -ALRM "$(cat -- "$pid_file")" 2>/dev/null
    ) &
    watchdog=$!
    # shellcheck disable=SC2016  # expanded by the inner shell
    bash -c 'echo $$ >"$0"; exec "$@"' "$pid_file" \
        timeout -k 10 $((limit + 120)) "${command[@]}" | tee "$output"
    status=${PIPESTATUS[0]}
    touch -- "$done_file"
    wait "$watchdog"
    rm -f -- "$pid_file" "$done_file"
    return "$status"
}

run_tests
status=$?
if [[ $status -eq 124 ]]; then
    echo "e2e-group: the tests ran longer than $limit s and were stopped" >&2
    # A group that hangs is run once more, in a new session (a new display
    # and prefix): a Wine session has been seen to stop answering, rarely,
    # at a group's first test. A failure is never run again, and a group
    # that hangs twice fails; the first run's output stays above.
    echo "e2e-group: running the group once more in a new Wine session" >&2
    wine_session_end
    # shellcheck source=wine-session.sh
    source "$(dirname "$0")/wine-session.sh" || exit 1
    run_tests
    status=$?
    if [[ $status -eq 124 ]]; then
        echo "e2e-group: the tests ran longer than $limit s again and were stopped" >&2
    fi
fi
# A filter that selects nothing (a suite renamed, say) must not pass.
if [[ $status -eq 0 ]] && ! grep -q '^\[==========\] [1-9][0-9]* tests\? from .* ran\.' "$output"; then
    echo "e2e-group: the filter '$filter' selects no test" >&2
    status=1
fi
exit "$status"
