#!/usr/bin/env bash
# Builds and runs every test. Usage: tools/test.sh [build folder] [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
tools/build.sh "$dir" "$@"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 120
