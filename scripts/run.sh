#!/usr/bin/env bash
# Sets up what is missing, builds pathkite.exe and its installer (none of the
# tests), installs it silently into a Wine prefix of its own
# ($PATHKITE_WINEPREFIX, reporting Windows 10) and runs the installed
# program: on the current display, or on a virtual one when there is none.
# It returns when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target pathkite installer

# A prefix of its own that stays, so that settings live on between runs.
export PATHKITE_WINEPREFIX=${PATHKITE_WINEPREFIX:-$HOME/.local/share/pathkite/wineprefix}
export PATHKITE_USE_CURRENT_DISPLAY=1
# Windows 10, as our users have it: dark mode and the rest follow the
# user's choices there.
export PATHKITE_WINE_VERSION=${PATHKITE_WINE_VERSION:-win10}
if [ -z "${DISPLAY:-}" ]; then
    echo "run: no display is set; Pathkite runs on a virtual display (Xvfb) that nobody sees" >&2
fi
source scripts/wine-session.sh
wine build/windows/pathkite-setup.exe /S
installed="$WINEPREFIX/drive_c/Program Files/Pathkite"
echo "run: installed into C:\Program Files\Pathkite; starting it" >&2
# Started from its own folder, as its shortcut starts it.
cd "$installed"
wine pathkite.exe
# The program runs on after its window is hidden in the tray: wait for it.
wineserver -w
