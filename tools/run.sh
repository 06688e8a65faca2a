#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests, no benchmarks), and starts it on
# a run folder (default: ./run). A first start creates setup.ini and the database there and
# opens the sign-in window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target buffetpos
folder="${1:-$PWD/run}"
mkdir -p "$folder"
exec build/buffetpos --run-folder "$folder"
