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
)
if [ "${1:-}" = "--run-only" ]; then
  packages=(cmake make g++ g++-mingw-w64-x86-64 wine wine64 xvfb x11-utils imagemagick fonts-wine fonts-dejavu-core
    python3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with its own package or inside another build of nodejs.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The coastlines of the map: Natural Earth's land at 1:110m and 1:50m as
# TopoJSON, from the npm package world-atlas, unpacked into build/deps/ (not
# tracked); the build turns them into compiled-in data. Fetched once.
root="$(cd "$(dirname "$0")/.." && pwd)"
atlas_version=2.0.2
atlas="$root/build/deps/world-atlas"
if [ "$(cat "$atlas/.version" 2>/dev/null)" != "$atlas_version" ]; then
  echo "Fetching world-atlas $atlas_version from the npm registry"
  fetch="$(mktemp -d)"
  trap 'rm -rf "$fetch"' EXIT
  (cd "$fetch" && npm pack --silent "world-atlas@$atlas_version" >/dev/null)
  rm -rf "$atlas"
  mkdir -p "$atlas"
  tar -xzf "$fetch/world-atlas-$atlas_version.tgz" -C "$atlas" --strip-components=1 \
    package/land-110m.json package/land-50m.json package/LICENSE package/package.json
  echo "$atlas_version" > "$atlas/.version"
fi
