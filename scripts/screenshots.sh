#!/usr/bin/env bash
# Takes the screenshots in docs/ of the current program under Wine on a
# virtual display: the options window, the tray menu, Edit Favorites, the
# name prompt, Keyboard Shortcut, About, in the light theme and in the dark
# one (all but the menu).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh
scripts/build.sh windows
unset PATHKITE_USE_CURRENT_DISPLAY
export PATHKITE_WINE_MANAGED=Y
source scripts/wine-session.sh
PATHKITE_EXE="Z:${root//\//\\}\\build\\windows\\pathkite.exe" wine build/windows/screenshots.exe "$root/docs"
# Then the dark theme's: the prefix reports Windows 10 from here on.
PATHKITE_EXE="Z:${root//\//\\}\\build\\windows\\pathkite.exe" wine build/windows/screenshots.exe "$root/docs" dark
