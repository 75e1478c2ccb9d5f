#!/usr/bin/env bash
# Configures and builds everything into build/ (or $QUILLANE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QUILLANE_BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
