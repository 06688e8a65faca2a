#!/usr/bin/env bash
# Installs what is missing, builds what the tests need (the test programs and the program they
# start; the benchmarks only when -DBUFFET_BENCHMARKS=ON is given) and runs every test.
# Usage: tools/test.sh [build folder] [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
tools/install-deps.sh
tools/build.sh "$dir" -DBUFFET_BENCHMARKS=OFF "$@"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 120
