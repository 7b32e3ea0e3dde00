#!/usr/bin/env bash
# Sets up what is missing, builds pathkite.exe and runs it under Wine: on the
# current display, or on a virtual one when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh windows

# A prefix of its own that stays, so that settings live on between runs.
export PATHKITE_WINEPREFIX=${PATHKITE_WINEPREFIX:-$HOME/.local/share/pathkite/wineprefix}
export PATHKITE_USE_CURRENT_DISPLAY=1
if [ -z "${DISPLAY:-}" ]; then
    echo "run: no display is set; Pathkite runs on a virtual display (Xvfb) that nobody sees" >&2
fi
source scripts/wine-session.sh
wine build/windows/pathkite.exe
# The program runs on after its window is hidden in the tray: wait for it.
wineserver -w
