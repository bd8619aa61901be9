#!/usr/bin/env bash
# Installs every Debian package Zelqora needs to build, test and run on Debian 12.
# Idempotent: when everything is present it only checks and returns within a second or two.
set -euo pipefail

PACKAGES=(
    cmake ninja-build ccache g++ clang pkg-config python3
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libicu-dev
    libbenchmark-dev
    xvfb xauth fonts-noto-cjk openbox xdotool x11-utils
    shared-mime-info libglib2.0-bin desktop-file-utils  # file associations (gio in their tests)
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    libz-mingw-w64-dev  # static zlib in each cross compiler's library folder (the zip module links "z")
    wine wine64 wine32:i386
)

missing=()
for p in "${PACKAGES[@]}"; do
    # dpkg-query wants the plain name for the native architecture and name:arch otherwise.
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
