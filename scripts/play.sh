#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it: a window
# where a display exists, otherwise the headless autopilot playing the levels.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --no-web
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target bayline
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/release/bayline "$@"
else
  echo "play: no display found; running the autopilot headless (build/release/bayline --help for more)"
  exec build/release/bayline --headless --autoplay "$@"
fi
