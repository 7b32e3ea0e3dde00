#!/usr/bin/env bash
# Builds the presets named on the command line, each into build/<preset>:
# host (headless backend, unit tests), host-asan (the same under the
# sanitizers), windows (pathkite.exe, its installer and the end-to-end tests).
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in "$@"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
