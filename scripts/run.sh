#!/usr/bin/env bash
# Installs what is missing, builds the programs (no tests, no benchmarks), creates a fresh
# database when there is none, starts Quillane.
# The data live outside build/, so that a clean build never deletes them: in $QUILLANE_DATA_DIR,
# by default the user's data folder ($XDG_DATA_HOME/quillane, normally ~/.local/share/quillane).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh quillane quillane-createdb quillane-accessread
build="$(pwd)/${QUILLANE_BUILD_DIR:-build}"
export QUILLANE_DATA_DIR="${QUILLANE_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quillane}"
mkdir -p "$QUILLANE_DATA_DIR"
if [ ! -f "$QUILLANE_DATA_DIR/Quillane.db" ]; then
  "$build/quillane-createdb" "$QUILLANE_DATA_DIR"
fi
exec "$build/quillane"
