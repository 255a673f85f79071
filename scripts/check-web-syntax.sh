#!/usr/bin/env bash
# Compiles every source outside src/host/ with emscripten's em++ in syntax-only
# mode, so nothing the web build cannot take creeps into the shared code.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v em++ >/dev/null; then
  echo "check-web-syntax: em++ not found (scripts/install-deps.sh installs emscripten)" >&2
  exit 1
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
inc=$(mktemp -d)
trap 'rm -rf "$inc"' EXIT
# Header-only libraries from the Debian packages, without the host's libc.
ln -s /usr/include/glm "$inc/glm"
ln -s /usr/include/nlohmann "$inc/nlohmann"
ln -s /usr/include/CLI "$inc/CLI"
ln -s /usr/include/tiny_gltf.h "$inc/tiny_gltf.h"
mkdir -p "$inc/stb"; ln -s /usr/include/stb/* "$inc/stb/"
for d in /usr/include/bullet/*; do ln -s "$d" "$inc/"; done

mapfile -t files < <(find src -name '*.cpp' -not -path 'src/host/*' | sort)
jobs=$(nproc)
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
  'em++ -std=c++20 -fsyntax-only -Wno-unused-command-line-argument -Wno-deprecated-experimental-coroutine -Isrc -isystem "$1" -isystem "$1/stb" -DBAYLINE_VERSION=\"web\" -DBAYLINE_SOURCE_DIR=\"/\" "$2" || { echo "check-web-syntax: $2 failed" >&2; exit 255; }' _ "$inc" {}
echo "check-web-syntax: ${#files[@]} files compile for the web"
