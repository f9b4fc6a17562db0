#!/usr/bin/env bash
# Installs everything Brevitor needs to build, test and run on Debian 12 (run as root).
set -euo pipefail
PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format-14
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libdtl-dev libgumbo-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-l10n-tools qt6-translations-l10n
    libchm-dev libchm1 fp-utils
    desktop-file-utils appstream groff-base dpkg-dev
    fonts-noto-cjk xvfb xauth
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
