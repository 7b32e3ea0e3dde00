#!/usr/bin/env bash
# e2e-slow-drive.sh: runs the end-to-end tests of a drive that does not
# answer (the SlowDrive group) with such a drive: a FUSE file system
# (scripts/slow-drive.py) whose calls wait while its control file says
# "hang", mapped as drive S: of the session's prefix.
#
# Usage (as ctest runs it):
#     e2e-slow-drive.sh [--limit SECONDS] E2E_TESTS_EXE GTEST_FILTER
#
# A hung mount blocks the start of every Wine process that can see it, as
# Wine looks at the mount points. So the whole session runs in a private
# mount namespace of its own (unshare -m --propagation private): the mount,
# the wineserver, the prefix and every Wine process of the tests; nothing
# outside sees the mount. The tests find the drive and the control file
# through PATHKITE_SLOW_DRIVE and PATHKITE_SLOW_CONTROL.
#
# Where FUSE (/dev/fuse, Debian's fuse3 and python3-fusepy for
# /usr/bin/python3) or unshare cannot be had, it says why in one line and
# ends with status 77 without running the tests, which ctest reports as
# skipped (the test's SKIP_RETURN_CODE in CMakeLists.txt).
set -uo pipefail
skipped=77

here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${PATHKITE_SLOW_DRIVE_INSIDE:-} ]]; then
    why=""
    if ! command -v unshare >/dev/null; then
        why="unshare is not installed"
    elif [[ ! -c /dev/fuse ]]; then
        why="/dev/fuse is not there"
    elif ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
        why="/usr/bin/python3 has no module fusepy (Debian's python3-fusepy)"
    elif ! unshare -m --propagation private true 2>/dev/null; then
        why="unshare -m is not allowed here (it needs root or user namespaces)"
    fi
    if [[ -n $why ]]; then
        echo "e2e-slow-drive: SKIPPED, the SlowDrive tests need a FUSE file system in a mount namespace: $why"
        exit "$skipped"
    fi
    PATHKITE_SLOW_DRIVE_INSIDE=1 exec unshare -m --propagation private bash "$0" "$@"
fi

limit=0
if [[ ${1:-} == --limit ]]; then
    limit=$2
    shift 2
fi
if [[ $# -ne 2 ]]; then
    echo "usage: $0 [--limit SECONDS] E2E_TESTS_EXE GTEST_FILTER" >&2
    exit 2
fi
exe=$1
filter=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/pathkite-slow-drive.XXXXXX") || exit 1
mkdir "$work/mnt"
echo answer >"$work/control"
/usr/bin/python3 "$here/slow-drive.py" "$work/mnt" "$work/control" &
fs_pid=$!
end_drive() {
    # Answering again first: a Wine process waiting in a call on the drive
    # cannot end until the call returns.
    echo answer >"$work/control" 2>/dev/null
    umount -l "$work/mnt" 2>/dev/null
    kill "$fs_pid" 2>/dev/null
    wait "$fs_pid" 2>/dev/null
    rm -rf -- "$work"
}
for ((tries = 0; tries < 100; tries++)); do
    mountpoint -q "$work/mnt" && break
    kill -0 "$fs_pid" 2>/dev/null || break
    sleep 0.1
done
if ! mountpoint -q "$work/mnt"; then
    echo "e2e-slow-drive: the FUSE file system could not be mounted" >&2
    end_drive
    exit 1
fi

unset PATHKITE_USE_CURRENT_DISPLAY PATHKITE_WINEPREFIX
export PATHKITE_WINE_MANAGED=${PATHKITE_WINE_MANAGED:-Y}
# shellcheck source=wine-session.sh
source "$here/wine-session.sh" || { end_drive; exit 1; }
output=$(mktemp "${TMPDIR:-/tmp}/pathkite-e2e-group.XXXXXX") || exit 1
trap 'rm -f -- "$output"; echo answer >"$work/control"; wine_session_end; end_drive' EXIT

ln -s "$work/mnt" "$WINEPREFIX/dosdevices/s:"
export PATHKITE_SLOW_DRIVE='S:' PATHKITE_SLOW_CONTROL="Z:${work//\//\\}\\control"
export WINEDEBUG=${WINEDEBUG:--all}

command=(wine "$exe" "--gtest_filter=$filter")
[[ $limit -gt 0 ]] && command=(timeout -k 10 "$limit" "${command[@]}")
"${command[@]}" | tee "$output"
status=${PIPESTATUS[0]}
if [[ $status -eq 124 ]]; then
    echo "e2e-slow-drive: the tests ran longer than $limit s and were stopped" >&2
fi
if [[ $status -eq 0 ]] && ! grep -q '^\[==========\] [1-9][0-9]* tests\? from .* ran\.' "$output"; then
    echo "e2e-slow-drive: the filter '$filter' selects no test" >&2
    status=1
fi
exit "$status"
