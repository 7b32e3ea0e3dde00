#!/usr/bin/env bash
# Builds both builds: host (headless backend, unit tests) and windows
# (pathkite.exe and the end-to-end tests).
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in "$@"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
