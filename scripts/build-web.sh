#!/usr/bin/env bash
# Builds the web version of the game into build/web/ (bayline.html, .js,
# .wasm and .data with the content) with emscripten, Bullet included.
#   scripts/build-web.sh            build (incremental)
#   scripts/build-web.sh --serve    build, then serve build/web on 127.0.0.1
#                                   and print the address (Ctrl-C stops)
#   scripts/build-web.sh --serve --port N   a chosen port (default: a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
port=0
while (($#)); do
  case "$1" in
    --serve) serve=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: scripts/build-web.sh [--serve [--port N]]" >&2; exit 2 ;;
  esac
  shift
done

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v em++ >/dev/null || { echo "build-web: em++ missing (scripts/install-deps.sh installs emscripten)" >&2; exit 1; }
scripts/build-web-bullet.sh

# Header-only libraries from the Debian packages, seen without the host's
# own libc headers beside them.
headers=build/web-deps/headers
mkdir -p "$headers"
for lib in glm nlohmann CLI stb tiny_gltf.h; do
  [[ -e $headers/$lib ]] || ln -s "/usr/include/$lib" "$headers/$lib"
done

jobs=${BAYLINE_JOBS:-$(($(nproc) > 8 ? 8 : $(nproc)))}
if [[ ! -f build/web/obj/build.ninja ]]; then
  emcmake cmake -S src/host/web -B build/web/obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBAYLINE_HEADERS_DIR="$PWD/$headers" >/dev/null
fi
cmake --build build/web/obj -j "$jobs"
# The page is bayline.html; index.html makes the folder's address the game.
cp -f build/web/bayline.html build/web/index.html
for f in bayline.wasm bayline.data; do
  printf 'build-web: %-13s %8d bytes, %8d gzipped\n' "$f" "$(stat -c %s "build/web/$f")" "$(gzip -9c "build/web/$f" | wc -c)"
done

if ((serve)); then
  exec python3 src/host/web/serve.py build/web "$port"
fi
