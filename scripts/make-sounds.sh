#!/usr/bin/env bash
# Synthesises the game's sound clips into content/audio/ with sox. Every
# clip is made here from sine/square/noise tones, so the game ships no
# recorded or third-party sound. Run it again after changing a recipe; the
# output is committed so a build needs no sox.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "make-sounds: sox not found (apt-get install sox)" >&2; exit 1; }
out=content/audio
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# 22050 Hz mono 16-bit keeps the clips small; the mixer resamples.
fmt=(-r 22050 -c 1 -b 16)

note() {  # note FILE SECONDS FREQ [WAVE] [VOLUME]: one tone with a short fade
  sox -n "${fmt[@]}" "$1" synth "$2" "${4:-sine}" "$3" fade q 0.01 "$2" 0.04 vol "${5:-0.4}"
}

# A looping tune: four bars of a pentatonic melody over a bass line. The loop
# point falls on a bar line with both voices at rest, so it does not click.
tune() {  # tune FILE BEAT MELODY... (a frequency per beat, 0 for a rest)
  local file=$1 beat=$2; shift 2
  local parts=() i=0
  for f in "$@"; do
    if [[ $f == 0 ]]; then
      sox -n "${fmt[@]}" "$tmp/m$i.wav" trim 0 "$beat"
    else
      note "$tmp/m$i.wav" "$beat" "$f" triangle 0.3
    fi
    parts+=("$tmp/m$i.wav"); i=$((i + 1))
  done
  sox "${parts[@]}" "$tmp/melody.wav"
  local len; len=$(soxi -D "$tmp/melody.wav")
  sox -n "${fmt[@]}" "$tmp/bass.wav" synth "$len" sine 110 sine 165 tremolo 2 40 vol 0.15
  sox -m "$tmp/melody.wav" "$tmp/bass.wav" "$file" fade t 0.02 "$len" 0.05 norm -3
}

tune "$out/menu_music.ogg" 0.3 \
  440 0 523 587 659 0 587 523 440 0 392 440 523 0 0 0 \
  440 0 523 587 659 784 659 587 523 0 440 392 440 0 0 0
tune "$out/gameplay_music.ogg" 0.2 \
  330 392 440 392 330 0 294 330 392 440 523 440 392 0 330 0 \
  330 392 440 523 587 523 440 392 330 294 262 294 330 0 0 0

note "$out/click.wav" 0.06 1200 square 0.25

# Rising arpeggio for a completed level, falling one for a failed level.
jingle() {  # jingle FILE FREQ...
  local file=$1; shift
  local parts=() i=0
  for f in "$@"; do note "$tmp/j$i.wav" 0.16 "$f" triangle 0.45; parts+=("$tmp/j$i.wav"); i=$((i + 1)); done
  sox "${parts[@]}" "$file" reverb 30 norm -2
}
jingle "$out/level_complete.wav" 523 659 784 1047 1047
jingle "$out/level_failed.wav" 392 349 311 262 196

# Engine hum: a low sawtooth with its fifth, a whole number of cycles long so
# the loop is seamless; the game raises its pitch with the revs.
sox -n "${fmt[@]}" "$out/engine_hum.wav" synth 0.5 sawtooth 60 sawtooth 90 lowpass 600 vol 0.5

sox -n "${fmt[@]}" "$out/crash.wav" synth 0.45 brownnoise fade q 0 0.45 0.4 gain -8 lowpass 1500 norm -2
sox -n "${fmt[@]}" "$out/horn.wav" synth 0.5 square 392 square 494 fade q 0.02 0.5 0.05 gain -10 lowpass 2000 norm -4
sox -n "${fmt[@]}" "$tmp/c1.wav" synth 0.07 sine 988 vol 0.4
sox -n "${fmt[@]}" "$tmp/c2.wav" synth 0.25 sine 1319 fade q 0 0.25 0.2 vol 0.4
sox "$tmp/c1.wav" "$tmp/c2.wav" "$out/coin.wav"

ls -l "$out"
