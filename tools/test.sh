#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# Usage: tools/test.sh [build folder] [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
tools/install-deps.sh
tools/build.sh "$dir" "$@"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 120
