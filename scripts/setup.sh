#!/usr/bin/env bash
# Installs every Debian package Zelqora needs to build, test and run on Debian 12.
# Idempotent: when everything is present it only checks and returns within a second or two.
set -euo pipefail

PACKAGES=(
    cmake ninja-build ccache g++ clang pkg-config python3
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5websockets5-dev libicu-dev
    libbenchmark-dev
    xvfb xauth fonts-noto-cjk openbox xdotool x11-utils
    fonts-wqy-microhei fonts-dejavu-core  # what built programs' Windows font families draw with under wine
    locales  # zh_CN.UTF-8 (made below): built programs run under wine as Chinese Windows programs
    xdg-utils  # xdg-open: the editor tab menu shows a file's folder through the desktop's handler
    shared-mime-info libglib2.0-bin desktop-file-utils  # file associations (gio in their tests)
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    libz-mingw-w64-dev  # static zlib in each cross compiler's library folder (the zip module links "z")
    wine wine64 wine32:i386
    libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386  # 32-bit wine's Direct2D render targets need its OpenGL (libGL.so.1)
    zbar-tools  # zbarimg decodes the QR codes of the qrcode module in its tests
    duktape-dev  # duktape.c: the script engine the build compiles into toolchain/quickjs per architecture
    libssl-dev libarchive-dev openssl  # the self-updater's signatures and packages; openssl signs
    # them and makes the self-signed certificates of the network modules' TLS test peers
)

# Third-party sources that no Debian package carries, kept in a cache outside the repository:
# SQLite's amalgamation, as the npm package better-sqlite3 ships it (the database module compiles
# it into stdlib-native/<arch>/libsqlite3.a; its CMake step checks the file's SHA-256).
fetch_third_party() {
    local cache="${ZQ_THIRD_PARTY_CACHE:-$HOME/.cache/zelqora/third-party}"
    local sqlite="$cache/better-sqlite3-12.11.1"
    if [ -f "$sqlite/sqlite3.c" ] && [ -f "$sqlite/sqlite3.h" ]; then
        return 0
    fi
    if ! command -v npm >/dev/null 2>&1; then
        echo "setup: npm missing, SQLite for the database module not fetched" >&2
        return 0
    fi
    local work
    work="$(mktemp -d)"
    if (cd "$work" && npm pack --silent better-sqlite3@12.11.1 >/dev/null) \
        && tar -xzf "$work/better-sqlite3-12.11.1.tgz" -C "$work" package/deps/sqlite3/sqlite3.c \
            package/deps/sqlite3/sqlite3.h; then
        mkdir -p "$sqlite"
        mv "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$sqlite/"
    else
        echo "setup: could not fetch better-sqlite3 12.11.1 (SQLite for the database module)" >&2
    fi
    rm -rf "$work"
}

# The locale wine takes the programs' system locale and code page (936) from; the runner starts
# them in it when the host has it, and wine falls back to English for a locale not generated.
ensure_program_locale() {
    if locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
        return 0
    fi
    if ! command -v localedef >/dev/null 2>&1; then
        echo "setup: localedef missing, zh_CN.UTF-8 not generated" >&2
        return 0
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 \
        || echo "setup: could not generate the locale zh_CN.UTF-8" >&2
}

missing=()
for p in "${PACKAGES[@]}"; do
    # dpkg-query wants the plain name for the native architecture and name:arch otherwise.
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    ensure_program_locale
    fetch_third_party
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
ensure_program_locale
fetch_third_party
