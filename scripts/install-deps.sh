#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Idempotent: when everything is there it only checks and returns.
# Usage: scripts/install-deps.sh [--no-web]   (--no-web skips emscripten and chromium)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev
  nlohmann-json3-dev libstb-dev libtinygltf-dev fonts-dejavu-core libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmeshoptimizer-dev
  xvfb xauth libegl1 libegl-mesa0 libgl1-mesa-dri
  clang-14 libclang-rt-14-dev sox xdg-utils
)
if [[ "${1:-}" != "--no-web" ]]; then
  # fonttools (the font subset), brotli and python3-pil (textures sized for
  # the web) make the web build's download smaller.
  packages+=(emscripten chromium nodejs fonttools brotli python3-pil)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
