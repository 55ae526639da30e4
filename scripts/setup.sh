#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine is missing, then configures and builds.
# Usage: scripts/setup.sh BUILD_DIR [extra cmake arguments...]
# SETUP_EXTRA_PACKAGES names further packages the build needs (space-separated).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
shift

packages=(libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-dev libgl-dev libfreetype-dev
  fonts-vlgothic libopenal-dev libpng-dev zlib1g-dev libvorbis-dev libogg-dev xvfb xauth
  libfontconfig-dev libx11-dev libxtst-dev cmake g++ pkg-config libgtest-dev libbenchmark-dev)
read -ra extra <<<"${SETUP_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Another package job may hold the lock for a while: wait for it, up to ten minutes.
  lock=(-o DPkg::Lock::Timeout=600)
  # No recommends: the program and its tests need none of them.
  "${sudo[@]}" apt-get "${lock[@]}" update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y \
    --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$build_dir" "$@"
cmake --build "$build_dir" -j "$(nproc)"
