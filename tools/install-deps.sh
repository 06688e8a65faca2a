#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Idempotent: when every
# package is installed already it returns at once, without asking the package servers.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6svg6 qt6-qpa-plugins
    qt6-translations-l10n
    libcups2-dev libsqlcipher-dev sqlcipher sqlite3 libcurl4-openssl-dev libicu-dev
    libsodium-dev libxcb1-dev fonts-noto-cjk poppler-utils
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-aiosmtpd openssl xauth xvfb cups cups-bsd cups-client clang-format git strace
)

# One query for all: a package that is not installed is missing, and so is one dpkg never heard of.
installed="$(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null \
    | awk '$2 == "installed" { sub(/:.*/, "", $1); print $1 }' || true)"
missing=()
for package in "${packages[@]}"; do
    grep -qxF "$package" <<<"$installed" || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
