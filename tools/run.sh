#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on a run folder (default: ./run).
# A first start creates setup.ini and the database there and opens the sign-in window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build
folder="${1:-$PWD/run}"
mkdir -p "$folder"
exec build/buffetpos --run-folder "$folder"
