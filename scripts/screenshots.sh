#!/usr/bin/env bash
# Takes the screenshots in docs/ of the current program under Wine on a
# virtual display: the options window, the tray menu, Edit Favorites, the
# name prompt, Keyboard Shortcut, About, in the light theme and in the dark
# one (all but the menu).
#
# Each window is taken whole, title bar included. The display has no window
# manager, and the session's windows are unmanaged (Wine's X11 driver
# "Managed" = N, the session's default on its own display): Wine then draws
# the title bars and frames itself, as Windows does, inside each window's
# rectangle. Wine draws the title bar's buttons in the Marlett face, which
# only Debian's fonts-wine holds; installed, that package would give every
# Wine session on this machine Wine's own faces in place of those the e2e
# tests expect, so only its marlett.ttf is taken out of it (into
# build/fonts) and put into this session's prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh
scripts/build.sh windows

marlett=$root/build/fonts/marlett.ttf
if [[ ! -f $marlett ]]; then
    download=$(mktemp -d)
    # apt-get download fetches as the _apt user where it can write.
    chmod 777 "$download"
    if ! (cd "$download" && apt-get download fonts-wine >/dev/null 2>&1); then
        sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" apt-get update -q
        (cd "$download" && apt-get download fonts-wine)
    fi
    mkdir -p "$root/build/fonts"
    dpkg-deb --fsys-tarfile "$download"/fonts-wine_*.deb |
        tar -x -O ./usr/share/wine/fonts/marlett.ttf >"$marlett.part"
    mv "$marlett.part" "$marlett"
    rm -rf "$download"
fi

unset PATHKITE_USE_CURRENT_DISPLAY
export PATHKITE_WINE_MANAGED=N
source scripts/wine-session.sh
cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
PATHKITE_EXE="Z:${root//\//\\}\\build\\windows\\pathkite.exe" wine build/windows/screenshots.exe "$root/docs"
# Then the dark theme's: the prefix reports Windows 10 from here on.
PATHKITE_EXE="Z:${root//\//\\}\\build\\windows\\pathkite.exe" wine build/windows/screenshots.exe "$root/docs" dark
