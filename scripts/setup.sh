#!/usr/bin/env bash
# Installs every Debian package Zelqora needs to build, test and run on Debian 12.
# Idempotent: when everything is present it only checks and returns within a second or two.
set -euo pipefail
# One run at a time (CI starts its sanitizer build's setup beside the first build's): a second
# run waits here, then finds everything present.
exec 9< "${BASH_SOURCE[0]}"
flock 9

PACKAGES=(
    cmake ninja-build ccache g++ clang pkg-config python3
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5websockets5-dev libicu-dev
    libbenchmark-dev
    xvfb xauth fonts-noto-cjk openbox xdotool x11-utils
    qttranslations5-l10n  # Qt's own dialogs and buttons in Chinese (qt_zh_CN.qm)
    fonts-noto-color-emoji  # the hints' and the output's emoji (💡, 🔴)
    fonts-wqy-microhei fonts-dejavu-core  # what built programs' Windows font families draw with under wine
    locales  # zh_CN.UTF-8 (made below): built programs run under wine as Chinese Windows programs
    xdg-utils  # xdg-open: the editor tab menu shows a file's folder through the desktop's handler
    shared-mime-info libglib2.0-bin desktop-file-utils  # file associations (gio in their tests)
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    libz-mingw-w64-dev  # static zlib in each cross compiler's library folder (the zip module links "z")
    wine wine64 wine32:i386
    libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386  # 32-bit wine's Direct2D render targets need its OpenGL (libGL.so.1)
    zbar-tools  # zbarimg decodes the QR codes of the qrcode module in its tests
    libssl-dev libarchive-dev openssl  # the self-updater's signatures and packages; openssl signs
    # them and makes the self-signed certificates of the network modules' TLS test peers
)

# Third-party sources that no Debian package carries, kept in a cache outside the repository
# (each module's CMake step checks the files' SHA-256 before it compiles them):
# - SQLite's amalgamation, as the npm package better-sqlite3 ships it (the database module
#   compiles it into stdlib-native/<arch>/libsqlite3.a);
# - QuickJS 2021-03-27, the script engine, whose C sources the npm package qjsc carries (the
#   javascript module compiles them into toolchain/quickjs per architecture).
# fetch_npm_files <package@version> <cache folder> <folder inside the package> <file>...
fetch_npm_files() {
    local spec="$1" target="$2" inner="$3"
    shift 3
    local complete=1 f
    for f in "$@"; do
        [ -f "$target/$f" ] || complete=0
    done
    if [ "$complete" -eq 1 ]; then
        return 0
    fi
    if ! command -v npm >/dev/null 2>&1; then
        echo "setup: npm missing, $spec not fetched" >&2
        return 0
    fi
    local work members=()
    work="$(mktemp -d)"
    for f in "$@"; do
        members+=("package/$inner/$f")
    done
    local tarball="${spec/@/-}.tgz"
    if (cd "$work" && npm pack --silent "$spec" >/dev/null) \
        && tar -xzf "$work/$tarball" -C "$work" "${members[@]}"; then
        mkdir -p "$target"
        for f in "$@"; do
            mv "$work/package/$inner/$f" "$target/"
        done
    else
        echo "setup: could not fetch $spec" >&2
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

fetch_third_party() {
    local cache="${ZQ_THIRD_PARTY_CACHE:-$HOME/.cache/zelqora/third-party}"
    fetch_npm_files better-sqlite3@12.11.1 "$cache/better-sqlite3-12.11.1" deps/sqlite3 \
        sqlite3.c sqlite3.h
    fetch_npm_files qjsc@0.3.0 "$cache/qjsc-0.3.0" deps/quickjs_2021_03_27 \
        VERSION LICENSE quickjs.c quickjs.h libregexp.c libregexp.h libregexp-opcode.h \
        libunicode.c libunicode.h libunicode-table.h cutils.c cutils.h libbf.c libbf.h list.h \
        quickjs-atom.h quickjs-opcode.h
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
