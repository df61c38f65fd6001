#!/bin/bash
# Installs the Debian packages that the build and the tests need, only when
# one is missing. Usage: tools/setup.sh [build|test]
set -eu
need=(make cmake ninja-build g++ libgtest-dev pkg-config libglfw3-dev libstb-dev libgl-dev fonts-dejavu-core)
if [ "${1:-build}" = test ]; then
  need+=(clang libclang-rt-14-dev pasmo z80dasm openmsx cbios libz80ex-dev mtools
         xvfb xauth libgl1-mesa-dri xdotool xclip libx11-dev)
fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
