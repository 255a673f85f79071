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

# The page's own JavaScript: the shell's inline script and the service
# worker (with the build written in as scripts/package-web.py does), and
# the browser test and benchmark.
node - src/host/web/shell.html src/host/web/sw.js <<'JS'
const fs = require("fs"), vm = require("vm");
for (const file of process.argv.slice(2)) {
  let text = fs.readFileSync(file, "utf8").replaceAll("{{BUILD}}", "{}");
  const scripts = file.endsWith(".html") ? [...text.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]) : [text];
  if (!scripts.length) { console.error(`check-web-syntax: no script in ${file}`); process.exit(1); }
  for (const s of scripts) {
    try { new vm.Script(s, { filename: file }); } catch (e) { console.error(`check-web-syntax: ${file}: ${e.message}`); process.exit(1); }
  }
}
JS
for f in tests/web/*.js bench/*.js; do node --check "$f"; done
echo "check-web-syntax: the page's scripts, the browser test and the web benchmark parse"
