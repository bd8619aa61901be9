#!/bin/bash
# Records what the MinGW cross compilers say about the small units of the diagnostics corpus
# (tests/build/data/gcc/*.cpp): one <unit>.<arch>.txt per unit and architecture, written the way
# the MinGW driver runs g++ (C locale, no caret lines, no colours). undefref.cpp is linked, the
# others are only compiled. Run it again when the tool chain changes and review the difference.
set -u
cd "$(dirname "$0")/../../tests/build/data/gcc"
for arch in x86 x64; do
    case $arch in
        x86) gxx=i686-w64-mingw32-g++-posix ;;
        x64) gxx=x86_64-w64-mingw32-g++-posix ;;
    esac
    command -v "$gxx" >/dev/null || { echo "missing $gxx" >&2; exit 1; }
    for unit in *.cpp; do
        name=${unit%.cpp}
        if [ "$name" = undefref ]; then
            mode=(-static -municode -o /dev/null)
        else
            mode=(-fsyntax-only)
        fi
        LC_ALL=C "$gxx" -fno-diagnostics-show-caret -fdiagnostics-color=never "${mode[@]}" \
            "$unit" > "$name.$arch.txt" 2>&1
    done
done
