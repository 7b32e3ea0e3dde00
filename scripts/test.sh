#!/usr/bin/env bash
# Sets up what is missing, builds every build and runs every test: the
# fuzzers for a bounded time each, then in one ctest run the host unit tests,
# the same under AddressSanitizer and UndefinedBehaviorSanitizer, every fuzz
# seed once, and the end-to-end tests of the real pathkite.exe under Wine on
# virtual displays, ending with ctest's summary line.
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

# The end-to-end tests run as one ctest entry a group, each in a Wine
# session of its own (scripts/e2e-group.sh): no session is needed here, and
# ctest runs the entries side by side, one for each core. Nothing else in
# the run needs Wine.
ctest --test-dir build/all --output-on-failure -j "$(nproc)"
