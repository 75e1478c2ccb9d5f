#!/usr/bin/env bash
# Configures and builds into build/ (or $QUILLANE_BUILD_DIR): the targets named as arguments, or
# everything (programs, tests, benchmarks) when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QUILLANE_BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
