#!/usr/bin/env bash
# Takes the screenshots in docs/ of the current program under Wine on a
# virtual display: the options window, the tray menu, Edit Favorites,
# Keyboard Shortcut, About.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh
scripts/build.sh windows
unset PATHKITE_USE_CURRENT_DISPLAY
export PATHKITE_WINE_MANAGED=Y
source scripts/wine-session.sh
PATHKITE_EXE="Z:${root//\//\\}\\build\\windows\\pathkite.exe" wine build/windows/screenshots.exe "$root/docs"
