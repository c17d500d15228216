#!/usr/bin/env bash
# Installs what building and testing Gitterpeil needs on Debian, quietly and
# only when something is missing. Safe to run again.
set -euo pipefail

packages=(
  cmake make g++ python3 git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 xvfb x11-utils xdotool imagemagick
  fonts-wine fonts-dejavu-core fonts-liberation2
  iproute2 util-linux procps
  clang libclang-rt-14-dev
  libhamlib-dev libhamlib-utils
  qemu-user g++-multilib
  xclip
  python3-geographiclib libgeographiclib-dev geographiclib-tools
  python3-ephem proj-bin python3-pil
  nodejs npm
)
if [ "${1:-}" = "--run-only" ]; then
  packages=(cmake make g++ g++-mingw-w64-x86-64 wine wine64 xvfb x11-utils imagemagick fonts-wine fonts-dejavu-core)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
