#!/usr/bin/env bash
# The most draw calls in a frame while driving into some levels of each mode
# and in the menus, measured by the game itself (--benchmark in a window,
# here SDL's offscreen driver): what the art costs the renderer.
#   tools/art/drawcalls.sh [CONTENT_DIR]     (default: content/)
# Each row records a short replay (start the level, drive ahead for two
# seconds) with the build's binary, then plays it back and reads the count.
set -euo pipefail
cd "$(dirname "$0")/../.."
content=${1:-content}
bin=build/release/bayline
[[ -x $bin ]] || { echo "drawcalls: build the game first (cmake --build --preset release)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# label | control script lines (";" between them)
cases=(
  "MainMenu|load MainMenu;frames 60"
  "VehicleSelection|load VehicleSelection;frames 60"
  "TractorMenu|load TractorMenu;frames 60"
)
for level in 0 10 19; do
  cases+=("mode 1 level $level|setkey LevelIndex $level;load GamePlay;frames 30;press OkObj;drive 0.6 0 0 0;frames 120")
  cases+=("mode 2 level $level|setkey LevelIndex2 $level;load GamePlay2;frames 30;press OkObj;drive 0.6 0 0 0;frames 120")
  cases+=("mode 3 level $level|setkey MaxPlayed3 19;setkey LevelIndex3 $level;load GamePlay_Torvane;frames 30;press startGame;drive 0.6 0 0 0;frames 120")
done
cases+=("truck mission 1|load TruckMission;frames 30;press Skip;frames 10;press offbutton;drive 0.6 0 0 0;frames 120")

printf '| scene | most draw calls in a frame |\n| --- | ---: |\n'
for c in "${cases[@]}"; do
  label=${c%%|*}
  tr ';' '\n' <<<"${c#*|}" >"$work/script.txt"
  echo quit >>"$work/script.txt"
  rm -rf "$work/data"
  "$bin" --headless --content-dir "$content" --data-dir "$work/data" --record "$work/run.replay" \
    --script "$work/script.txt" >/dev/null 2>&1
  calls=$(SDL_VIDEODRIVER=offscreen "$bin" --benchmark --replay "$work/run.replay" --content-dir "$content" \
            --window 1280x720 --benchmark-csv "$work/frames.csv" 2>/dev/null |
          sed -n 's/^draw_calls_max //p')
  printf '| %s | %s |\n' "$label" "${calls:-?}"
done
