#!/usr/bin/env bash
# Builds the web version of the game into build/web/, the folder to serve:
# index.html (the page and its loading screen), the game's files under
# hashed names (bayline.<hash>.js/.wasm, bayline-data.<hash>.js and the
# content package bayline.<hash>.data) with precompressed .gz/.br twins,
# the service worker sw.js, manifest.webmanifest and icons/.
#   scripts/build-web.sh            build (incremental)
#   scripts/build-web.sh --serve    build, then serve build/web on 127.0.0.1
#                                   and print the address (Ctrl-C stops)
#   scripts/build-web.sh --serve --port N   a chosen port (default: a free one)
# BAYLINE_JOBS sets the compile jobs; BAYLINE_WEB_TEXTURE the longest side
# of a texture in the web's content (1024 pixels).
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
scripts/build-web-libs.sh

# Header-only libraries from the Debian packages, seen without the host's
# own libc headers beside them.
headers=build/web-deps/headers
mkdir -p "$headers"
for lib in glm nlohmann CLI stb tiny_gltf.h; do
  [[ -e $headers/$lib ]] || ln -s "/usr/include/$lib" "$headers/$lib"
done

command -v pyftsubset >/dev/null || { echo "build-web: pyftsubset missing (scripts/install-deps.sh installs fonttools)" >&2; exit 1; }
# Debian's own Python, which has the packages installed for it (Pillow).
py=/usr/bin/python3
[[ -x $py ]] || py=python3
deps=build/web-deps

# The UI font holds only what the game draws: FontAtlas bakes printable
# ASCII and Latin-1 and draws anything else as '?'. No hinting: the atlas is
# rasterised by stb_truetype, which reads none.
font_source=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
font=$deps/font/DejaVuSans.ttf
if [[ ! -f $font || $font_source -nt $font || $0 -nt $font ]]; then
  mkdir -p "$deps/font"
  pyftsubset "$font_source" --unicodes="U+0020-007E,U+00A0-00FF" --no-hinting --layout-features= \
    --name-IDs='*' --output-file="$font"
fi

# The content as the web gets it (textures no larger than the web needs).
$py scripts/web-content.py content "$deps/content" --max-texture "${BAYLINE_WEB_TEXTURE:-1024}"

obj=build/web-obj
# Before the site and the build's objects were kept apart, they shared build/web.
[[ -d build/web/obj ]] && rm -rf build/web/obj
jobs=${BAYLINE_JOBS:-$(($(nproc) > 8 ? 8 : $(nproc)))}
if [[ ! -f $obj/build.ninja ]]; then
  emcmake cmake -S src/host/web -B "$obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBAYLINE_HEADERS_DIR="$PWD/$headers" >/dev/null
fi
cmake --build "$obj" -j "$jobs"

# The content package and its loader, apart from the game's code: a change
# of content alone leaves bayline.wasm (and its hash) as it was.
packager=$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py
[[ -f $packager ]] || packager=/usr/share/emscripten/tools/file_packager.py
(cd "$obj/out" && $py "$packager" bayline.data --preload "$OLDPWD/$deps/content@/content" \
  "$OLDPWD/$font@$font_source" --js-output=bayline-data.js --no-node >/dev/null 2> >(grep -v "^Remember to build" >&2))

$py scripts/package-web.py "$obj/out" src/host/web build/web

if ((serve)); then
  exec python3 src/host/web/serve.py build/web "$port"
fi
