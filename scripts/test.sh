#!/usr/bin/env bash
# Sets up what is missing, builds every build and runs every test: the
# fuzzers for a bounded time each, then in one ctest run the host unit tests,
# the same under AddressSanitizer and UndefinedBehaviorSanitizer, every fuzz
# seed once, and the end-to-end tests of the real pathkite.exe under Wine on a
# virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh
scripts/build.sh host host-asan windows
# Builds the fuzz preset too; about a minute for each target.
scripts/fuzz.sh

# One ctest run over every build.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build/all
cat > build/all/CTestTestfile.cmake <<CTEST
subdirs("$root/build/host")
subdirs("$root/build/host-asan")
subdirs("$root/build/fuzz")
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
