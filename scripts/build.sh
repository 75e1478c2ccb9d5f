#!/usr/bin/env bash
# Configures and builds into build/ (or $QUILLANE_BUILD_DIR): the targets named as arguments, or
# everything (programs, tests, benchmarks) when none is named. The build goes without the
# precompiled header, as CI builds, so that a file that forgets one of its includes fails here;
# QUILLANE_PCH=ON keeps the header for quicker rebuilds of one's own.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QUILLANE_BUILD_DIR:-build}"
pch="${QUILLANE_PCH:-OFF}"
disable=ON
[ "$pch" = ON ] && disable=OFF
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_DISABLE_PRECOMPILE_HEADERS="$disable" >/dev/null
echo "Building in $build, precompiled header: $pch"
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
