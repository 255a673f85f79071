#!/usr/bin/env bash
# Builds (or brings up to date) the web version, then plays it in headless
# Chromium. Usage: tests/web/run-web-test.sh [OUTPUT_DIR]   (screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/web-test}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
"$root/scripts/build-web.sh"
exec node --experimental-websocket "$root/tests/web/web_page_test.js" "$root/build/web" "$out"
