#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq \
    g++ cmake ninja-build pkg-config \
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6 qt6-qpa-plugins \
    libcups2-dev libsqlcipher-dev sqlcipher sqlite3 libcurl4-openssl-dev libicu-dev \
    libsodium-dev libxcb1-dev fonts-noto-cjk poppler-utils \
    googletest libgtest-dev libgmock-dev libbenchmark-dev \
    python3 python3-aiosmtpd openssl xauth xvfb cups cups-bsd cups-client >/dev/null
