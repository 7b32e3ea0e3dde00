#!/usr/bin/env bash
# Installs, on Debian 12, whatever building and testing Pathkite needs and the
# machine lacks: the host compiler and GoogleTest, clang with libFuzzer and
# the sanitizers, the MinGW-w64 cross compiler, NSIS for the installer, Wine
# (32-bit included), a virtual X display and the tools the end-to-end tests
# drive it with, and a free font with the metrics of MS Sans Serif for Wine
# to show the program's captions in.
set -euo pipefail

packages=(cmake make g++ googletest clang libclang-rt-14-dev g++-mingw-w64-i686 nsis
          wine wine32:i386 wine64 xvfb x11-utils xdotool imagemagick fonts-dejavu-extra
          fuse3 python3-fusepy)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
