#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
# Usage: run.sh            the Linux program (Qt 6)
#        run.sh --windows  the 32-bit Windows program, under Wine
# Where no X display answers, the window is shown on a virtual one (Xvfb with
# openbox), a screenshot of it is saved, and the program is closed again.
set -euo pipefail
cd "$(dirname "$0")/.."

platform=linux
case "${1:-}" in
    "") ;;
    --windows) platform=windows ;;
    *) echo "usage: $0 [--windows]" >&2; exit 2 ;;
esac

scripts/install-deps.sh "$platform"

if [ "$platform" = linux ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target velquarin
    program=(build/release/bin/velquarin)
else
    cmake --preset windows >/dev/null
    cmake --build --preset windows --target Velquarin
    # A 32-bit prefix of the project's own unless the user names one; Mono and
    # Gecko are not needed, so Wine does not offer to install them.
    export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows/wine-prefix}
    export WINEARCH=${WINEARCH:-win32}
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
    program=(wine build/windows/src/window/win32/Velquarin.exe)
    trap 'wineserver -k 2>/dev/null || true' EXIT
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    "${program[@]}"
    exit
fi

echo "No X display answers: showing the window on a virtual one."
scripts/screenshot.sh "build/$platform-screenshot.png" "${program[@]}"
