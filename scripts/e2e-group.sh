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
#         SECONDS (then the session is still ended here).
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
trap 'rm -f -- "$output"; wine_session_end' EXIT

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

command=(wine "$exe" "--gtest_filter=$filter")
# Ended here before ctest's own time limit, which would kill this script
# and leave the session's Xvfb and wineserver behind.
[[ $limit -gt 0 ]] && command=(timeout -k 10 "$limit" "${command[@]}")
"${command[@]}" | tee "$output"
status=${PIPESTATUS[0]}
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
    "${command[@]}" | tee "$output"
    status=${PIPESTATUS[0]}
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
