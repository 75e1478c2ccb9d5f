#!/usr/bin/env bash
# Checks that no include runs up the layers of src/, installs what is missing, builds (without the
# precompiled header), and runs every test headless: each test in its own process
# (ctest), then the test binary once in one process, where state that one test leaves behind
# would trip the next.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/include-layers.sh
scripts/setup.sh
scripts/build.sh
build="${QUILLANE_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
./quillane_tests --gtest_brief=1
