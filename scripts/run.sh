#!/usr/bin/env bash
# Installs what is missing, builds, creates a fresh database when there is none, starts Quillane.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build="$(pwd)/${QUILLANE_BUILD_DIR:-build}"
data="${QUILLANE_DATA_DIR:-$build}"
if [ ! -f "$data/Quillane.db" ]; then
  "$build/quillane-createdb" "$data"
fi
exec "$build/quillane"
