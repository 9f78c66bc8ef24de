#!/usr/bin/env bash
# Installs what building and running, or testing, need on Debian 12 or 13,
# and nothing when it is all there already. Every name is one that both
# releases offer: no version number of one release's packages, but Debian's
# unversioned names, which give each release its own version (clang and
# libclang-rt-dev), or a version that both ship (clang-format-19).
# Usage: install-deps.sh linux    build and run the Linux program
#        install-deps.sh windows  build and run the Windows program under Wine
#        install-deps.sh test     build both and run every test
#        install-deps.sh debian   make a Debian system to test in (test-in-debian.sh)
set -euo pipefail

# Building the Linux program, and showing it on a virtual display where no
# X display answers.
linux_packages=(
    cmake ninja-build g++ pkg-config git
    qt6-base-dev libgl-dev libxcb1-dev
    libmount-dev libblkid-dev libudev-dev
    libjpeg-dev libpng-dev
    xvfb xauth openbox x11-utils xdotool imagemagick fonts-dejavu-core fontconfig
)
# Cross-building the Windows program and running it under Wine (32-bit, from
# Debian's i386 architecture).
windows_packages=(
    cmake ninja-build git
    g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
    wine wine32:i386
    xvfb xauth openbox x11-utils xdotool imagemagick
)
# What the tests, benchmarks and package checks need beyond both.
test_packages=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xclip util-linux dosfstools e2fsprogs squashfs-tools exfatprogs exfat-fuse
    appstream desktop-file-utils dpkg-dev build-essential debhelper file hyperfine
    lintian clang-format-19
    g++-mingw-w64-i686-posix python3 python3-pefile osslsigncode openssl
    clang libclang-rt-dev
    man-db
    strace fluxbox icewm xfwm4 twm wmctrl x11-xserver-utils dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    mutter xwayland metacity kwin-x11 kwin-style-breeze jwm xmonad i3-wm herbstluftwm matchbox-window-manager
    weston sway qt6-wayland
    metacity kwin-x11 kwin-style-breeze awesome
)

# Making a fresh Debian system of another release to test in.
debian_packages=(mmdebstrap debian-archive-keyring)

packages=()
case "${1:-}" in
    linux) packages=("${linux_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    test) packages=("${linux_packages[@]}" "${windows_packages[@]}" "${test_packages[@]}") ;;
    debian) packages=("${debian_packages[@]}") ;;
    *) echo "usage: $0 linux|windows|test|debian" >&2; exit 2 ;;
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
