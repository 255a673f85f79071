#!/usr/bin/env bash
# The README's pictures (docs/images/): the main menu, the showroom and
# levels 0, 10 and 19 of each game mode, at 1280x720, drawn by the game's
# headless runner (its screenshot command) a moment after each level starts.
#   tools/art/screenshots.sh [OUT_DIR]     (default: docs/images)
# Needs a display for the hidden GL window: Xvfb, or SDL's offscreen driver
# (used when DISPLAY is unset). The pictures are cut to 256 colours with
# pngquant (installed from Debian when missing): a fifth of the size.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v pngquant >/dev/null; then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends pngquant
fi
out=${1:-docs/images}
bin=build/release/bayline
[[ -x $bin ]] || { echo "screenshots: build the game first (cmake --build --preset release)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n ${DISPLAY:-} ]] || export SDL_VIDEODRIVER=offscreen

shoot() {  # NAME SCRIPT-LINES...
  local name=$1
  shift
  rm -rf "$work/data"
  printf '%s\n' "$@" "screenshot $out/$name.png" quit >"$work/script.txt"
  if ! "$bin" --headless --data-dir "$work/data" --script "$work/script.txt" >"$work/answers.txt" 2>&1 ||
     grep -q '^error' "$work/answers.txt"; then
    cat "$work/answers.txt" >&2
    echo "screenshots: $name failed" >&2
    exit 1
  fi
  pngquant --force --skip-if-larger --speed 1 --output "$out/$name.png" 256 -- "$out/$name.png"
  echo "screenshots: $out/$name.png ($(stat -c %s "$out/$name.png") bytes)"
}

shoot main_menu "load MainMenu" "frames 90"
shoot vehicle_selection "setkey TotalCoins 3000" "load VehicleSelection" "frames 30" "press NavRight" "frames 90"
# Each level with a different car, driven ahead for a moment (in the parking
# modes' levels 10, where driving off starts an intro camera flight round
# the lot, the car waits at its start).
cars=(0 1 3 2 4 5 3 0 1)
k=0
for level in 0 10 19; do
  drive=("drive 0.7 0 0 0" "frames 90")
  ((level != 10)) || drive=("frames 90")
  shoot "mode1_level$level" "setkey CarIndex ${cars[k]}" "setkey LevelIndex $level" "load GamePlay" "frames 30" \
    "press OkObj" "${drive[@]}"
  shoot "mode2_level$level" "setkey CarIndex ${cars[k + 1]}" "setkey LevelIndex2 $level" "load GamePlay2" "frames 30" \
    "press OkObj" "${drive[@]}"
  shoot "mode3_level$level" "setkey CarIndex ${cars[k + 2]}" "setkey MaxPlayed3 19" "setkey LevelIndex3 $level" \
    "load GamePlay_Torvane" "frames 30" "press startGame" "drive 0.5 0 0 0" "frames 50"
  k=$((k + 3))
done
