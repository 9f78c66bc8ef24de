#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, and nothing
# when it is all there already. Usage: install-deps.sh [linux|windows|all]
set -euo pipefail

want=${1:-all}

linux_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    libmount-dev libblkid-dev libudev-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth openbox x11-utils xdotool xclip imagemagick fonts-dejavu-core fontconfig
    util-linux dosfstools e2fsprogs
    appstream desktop-file-utils dpkg-dev file hyperfine
)
windows_packages=(
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest
    wine wine32:i386
    xvfb xauth openbox x11-utils
)

packages=()
case "$want" in
    linux) packages=("${linux_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    all) packages=("${linux_packages[@]}" "${windows_packages[@]}") ;;
    *) echo "usage: $0 [linux|windows|all]" >&2; exit 2 ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

if [[ " ${packages[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u | sed '/^$/d')

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
