#!/usr/bin/env bash
# Sets up what is missing, builds both builds and runs every test: the host
# unit tests, and the end-to-end tests of the real pathkite.exe under Wine on
# a virtual display, in one ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh
scripts/build.sh host windows

# One ctest run over both builds.
mkdir -p build/all
cat > build/all/CTestTestfile.cmake <<CTEST
subdirs("$root/build/host")
subdirs("$root/build/windows")
CTEST

unset PATHKITE_USE_CURRENT_DISPLAY
# The tests drive pop-up menus with X key events, which reach Wine's windows
# only when Wine manages them (unmanaged, the X focus stays on the root
# window); that costs about 2 s each time a window is hidden.
export PATHKITE_WINE_MANAGED=Y
source scripts/wine-session.sh
status=0
ctest --test-dir build/all --output-on-failure || status=$?
wine_session_end || true
exit "$status"
