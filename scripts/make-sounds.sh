#!/usr/bin/env bash
# Synthesises the game's sound clips into content/audio/ with sox: an engine
# loop rich in harmonics (the game raises its pitch and volume with the
# revs), tyre squeal, a heavy crash, a click, a coin, the parking sensors'
# beep and tone, a truck's reverse beeper, a two-tone horn, the level
# jingles, and the menu and gameplay music (32 s tunes of lead, chords,
# bass and drums). Every clip is made here, so the game ships no recorded
# or third-party sound. Loops are seamless: tones hold whole numbers of
# cycles, noise and reverb tails are wrapped round the loop point. Run it
# again after changing a recipe; the output is committed so a build needs
# no sox.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "make-sounds: sox not found (apt-get install sox)" >&2; exit 1; }
out=content/audio
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# 22050 Hz mono 16-bit keeps the clips small; the mixer resamples. The
# rate is given to the null input, so sample counts ("2756s") and tones
# are made at it rather than resampled.
rate=22050
null=(-r "$rate" -c 1 -n -b 16)
next() { mktemp -p "$tmp" XXXXXXXX.wav; }  # a fresh temp file name
# The same noise on every run, so a run with no recipe changed changes no file.
sox() { command sox -R "$@"; }

# Both leave 6 dB of headroom for the filters that follow.
tone() {  # tone FILE SECONDS WAVE FREQ [EFFECTS...]: one synthesised tone
  local file=$1 len=$2 wave=$3 freq=$4; shift 4
  sox "${null[@]}" "$file" synth "$len" "$wave" "$freq" gain -6 "$@"
}

noise() {  # noise FILE SECONDS COLOUR [EFFECTS...]
  local file=$1 len=$2 colour=$3; shift 3
  sox "${null[@]}" "$file" synth "$len" "$colour" gain -6 "$@"
}

# loop IN OUT SAMPLES FADE: a seamless loop of SAMPLES samples from IN (at
# least SAMPLES + FADE long): its FADE samples after the loop's end are
# blended into its start.
loop() {
  local in=$1 outfile=$2 len=$3 fade=$4
  local head tail body joined
  head=$(next); tail=$(next); body=$(next); joined=$(next)
  sox "$in" "$head" trim 0 "${fade}s" fade t "${fade}s"
  sox "$in" "$tail" trim "${len}s" "${fade}s" fade t 0 "${fade}s" "${fade}s"
  sox "$in" "$body" trim "${fade}s" "$((len - fade))s"
  sox -m "$head" "$tail" "$joined"
  sox "$joined" "$body" "$outfile"
}

# ---- the car ------------------------------------------------------------

# Engine: a 50 Hz firing note with its harmonics (sawtooth and square give
# the odd and even ones), pulsed at the half order as a four-stroke's
# cylinders are, a low rumble of filtered noise, lowpassed and a little
# overdriven. One second holds whole cycles of every tone.
e=()
for part in "sawtooth 50 0.55" "square 100 0.22" "sine 150 0.28" "sawtooth 200 0.12" "sine 25 0.35"; do
  read -r wave freq vol <<<"$part"
  f=$(next); tone "$f" 1 "$wave" "$freq" vol "$vol"; e+=("$f")
done
rumble=$(next); noise "$rumble" 1.25 brownnoise lowpass 300 vol 0.6
rumbleLoop=$(next); loop "$rumble" "$rumbleLoop" "$rate" "$((rate / 4))"
engine=$(next)
sox -m "${e[@]}" "$rumbleLoop" "$engine" tremolo 25 35
# The filters start from silence: run them over three turns of the loop and
# keep the middle one, so its end runs on into its start without a click.
engineRuns=$(next)
sox "$engine" "$engineRuns" repeat 2 lowpass 1400 overdrive 6 lowpass 2400
sox "$engineRuns" "$out/engine_hum.wav" trim "${rate}s" "${rate}s" norm -3

# Tyre squeal: a narrow band of noise near 2 kHz with two beating tones in
# it, wobbling as a sliding tyre does; looped.
sq=$(next); noise "$sq" 1.3 whitenoise sinc 1600-2600 vol 0.5
s1=$(next); tone "$s1" 1.3 sine 1910 vol 0.35
s2=$(next); tone "$s2" 1.3 sine 2043 vol 0.3
squeal=$(next); sox -m "$sq" "$s1" "$s2" "$squeal" tremolo 9 40
sox_loop=$(next); loop "$squeal" "$sox_loop" "$rate" "$((rate * 3 / 10))"
sox "$sox_loop" "$out/tyre_squeal.wav" norm -4

# Crash: a low thump, a burst of crunching noise, and a clang of metal
# (inharmonic partials) ringing out, with a little room.
thump=$(next); tone "$thump" 0.5 sine 90-30 fade q 0.002 0.5 0.45 vol 0.9
crunch=$(next); noise "$crunch" 0.6 brownnoise fade q 0.001 0.6 0.55 lowpass 2500 vol 0.9
hiss=$(next); noise "$hiss" 0.35 whitenoise fade q 0.001 0.35 0.33 highpass 2000 vol 0.35
clang=()
for part in "311 0.9" "467 0.7" "783 0.5" "1237 0.35" "1811 0.25"; do
  read -r freq dur <<<"$part"
  f=$(next); tone "$f" "$dur" sine "$freq" fade q 0.001 "$dur" "$dur" vol 0.18; clang+=("$f")
done
room=$(next); sox "${null[@]}" "$room" trim 0 1.1  # room for the reverb to ring out
crash=$(next); sox -m "$thump" "$crunch" "$hiss" "${clang[@]}" "$room" "$crash"
roomy=$(next); sox "$crash" "$roomy" gain -6 reverb 25 50 40 fade t 0 1.1 0.2
sox "$roomy" "$out/crash.wav" norm -1

# Horn: two tones a major third apart, as a car's pair of horns, rich in
# harmonics through a brassy band, held for half a second.
h1=$(next); tone "$h1" 0.55 sawtooth 415 vol 0.5
h2=$(next); tone "$h2" 0.55 sawtooth 523 vol 0.45
horn=$(next); sox -m "$h1" "$h2" "$horn"
sox "$horn" "$out/horn.wav" sinc 300-3000 overdrive 10 equalizer 1200 2q 4 fade q 0.015 0.55 0.06 norm -3

# A truck's reverse beeper: half a second of a square beep, half of rest.
beep=$((rate * 45 / 100))
rb=$(next); tone "$rb" "${beep}s" square 1000 lowpass 3000 fade q 0.01 "${beep}s" 0.01 vol 0.5 pad 0 "$((rate - beep))s"
sox "$rb" "$out/reverse_beeper.wav" norm -6

# Parking sensors: a short beep, and the steady tone (a looping second of
# whole cycles) for an obstacle within a hand's breadth.
tone "$out/sensor_beep.wav" 0.07 sine 2093 fade q 0.004 0.07 0.02 norm -4
tone "$out/sensor_tone.wav" 1 sine 2093 norm -6

# ---- the interface ------------------------------------------------------

# Click: a tick of noise and a short high knock.
c1=$(next); noise "$c1" 0.012 whitenoise highpass 1500 fade q 0.0005 0.012 0.01 vol 0.5
c2=$(next); tone "$c2" 0.06 sine 1800 fade q 0.001 0.06 0.058 vol 0.4
sox -m "$c1" "$c2" "$out/click.wav" norm -3

# Coin: a bright two-note chime, the second ringing out.
k1=$(next); tone "$k1" 0.08 square 988 lowpass 5000 vol 0.3
k2=$(next); tone "$k2" 0.45 square 1319 lowpass 5000 fade q 0.001 0.45 0.44 vol 0.3
k3=$(next); tone "$k3" 0.45 sine 2638 fade q 0.001 0.45 0.4 vol 0.15
ring=$(next); sox -m "$k2" "$k3" "$ring"
sox "$k1" "$ring" "$out/coin.wav" reverb 20 norm -2

# Rising arpeggio for a completed level, falling one for a failed level.
jingle() {  # jingle FILE FREQ...
  local file=$1; shift
  local parts=()
  for f in "$@"; do
    local t; t=$(next)
    tone "$t" 0.16 triangle "$f" fade q 0.01 0.16 0.04 vol 0.45
    parts+=("$t")
  done
  sox "${parts[@]}" "$file" reverb 30 norm -2
}
jingle "$out/level_complete.wav" 523 659 784 1047 1047
jingle "$out/level_failed.wav" 392 349 311 262 196

# ---- music --------------------------------------------------------------

# Note names (C4 is middle C, A4 440 Hz) to hertz.
hz() {
  awk -v n="$1" 'BEGIN {
    split("C C# D D# E F F# G G# A A# B", names, " ")
    letter = substr(n, 1, length(n) - 1); octave = substr(n, length(n)) + 0
    if (letter ~ /b$/) { flat = 1; letter = substr(letter, 1, 1) }
    for (i = 1; i <= 12; i++) if (names[i] == letter) k = i - 1
    midi = 12 * (octave + 1) + k - flat
    printf "%.3f", 440 * 2 ^ ((midi - 69) / 12)
  }'
}

# Instruments: each makes FILE of SAMPLES samples holding one note (or a
# chord of notes joined by '+').
lead() {
  local file=$1 len=$2 f; f=$(hz "$3")
  local a b; a=$(next); b=$(next)
  tone "$a" "${len}s" triangle "$f" vol 0.5
  tone "$b" "${len}s" square "$f" lowpass 2200 vol 0.15
  sox -m "$a" "$b" "$file" fade q 0.005 "${len}s" "$((len * 6 / 10))s"
}
bass() {
  local file=$1 len=$2 f; f=$(hz "$3")
  tone "$file" "${len}s" square "$f" lowpass 420 fade q 0.004 "${len}s" "$((len / 2))s" vol 0.6
}
chord() {
  local file=$1 len=$2 parts=() name
  IFS=+ read -ra names <<<"$3"
  for name in "${names[@]}"; do
    local t; t=$(next)
    tone "$t" "${len}s" sawtooth "$(hz "$name")" lowpass 1100 vol 0.16
    parts+=("$t")
  done
  sox -m "${parts[@]}" "$file" fade t "$((len / 8))s" "${len}s" "$((len / 4))s"
}
drum() {
  local file=$1 len=$2
  case $3 in
    K) tone "$file" "${len}s" sine 150-45 fade q 0.002 "${len}s" "$((len - 50))s" vol 0.9 ;;
    S) local a b; a=$(next); b=$(next)
       noise "$a" "${len}s" whitenoise sinc 900-6000 fade q 0.001 "${len}s" "$((len * 9 / 10))s" vol 0.45
       tone "$b" "${len}s" sine 190 fade q 0.001 "${len}s" "$((len / 2))s" vol 0.4
       sox -m "$a" "$b" "$file" ;;
    H) local tick=$((rate / 30))  # a short tick, then quiet to the next step
       noise "$file" "${tick}s" whitenoise highpass 7000 fade q 0.0005 "${tick}s" "$((tick - 20))s" vol 0.25 \
         pad 0 "$((len - tick))s" ;;
  esac
}

# track FILE STEP INSTRUMENT TOKEN...: one token per step: a note (or
# chord, or drum letter), '-' holding the one before, '.' a rest.
track() {
  local file=$1 step=$2 inst=$3; shift 3
  local parts=() cur="" steps=0
  flush() {
    [[ $steps -eq 0 ]] && return
    local t; t=$(next)
    if [[ $cur == . ]]; then sox "${null[@]}" "$t" trim 0 "$((steps * step))s"
    else "$inst" "$t" "$((steps * step))" "$cur"; fi
    parts+=("$t")
  }
  for tok in "$@"; do
    if [[ $tok == - ]]; then steps=$((steps + 1)); continue; fi
    flush; cur=$tok; steps=1
  done
  flush
  sox "${parts[@]}" "$file"
}

rep() { local k=$1; shift; for ((i = 0; i < k; i++)); do echo "$@"; done; }  # rep N TOKENS...

# song FILE STEP TRACKS...: each track "instrument:tokens"; the mix is
# made twice over and its second pass kept, so reverb and note tails that
# cross the loop point sound at its start: the loop has no seam.
song() {
  local file=$1 step=$2; shift 2
  local mixed=() spec
  for spec in "$@"; do
    local t; t=$(next)
    # shellcheck disable=SC2086
    track "$t" "$step" "${spec%%:*}" ${spec#*:}
    mixed+=("$t")
  done
  local once twice len
  len=$(soxi -s "${mixed[0]}")
  for t in "${mixed[@]}"; do
    [[ $(soxi -s "$t") == "$len" ]] || { echo "make-sounds: the tracks of $file differ in length: $(for u in "${mixed[@]}"; do soxi -s "$u"; done | tr "\n" " ")" >&2; exit 1; }
  done
  once=$(next); twice=$(next)
  sox -m "${mixed[@]}" "$once"
  sox "$once" "$once" "$twice" reverb 35 50 60
  sox "$twice" -C 2 "$file" trim "${len}s" "${len}s" norm -2
}

# Gameplay: 120 beats a minute in A minor, sixteen bars (32 s), a step a
# sixteenth (2756 samples: whole samples keep every pass the same length).
gs=2756
g_bass=$(for c in A2 F2 C3 G2 A2 F2 D3 E2; do rep 1 "$c - . $c . . $c - $c - . $c . $c $c -"; rep 1 "$c - . $c . . $c - $c - . $c . . $c -"; done)
g_chords=$(for c in A3+C4+E4 F3+A3+C4 C4+E4+G4 G3+B3+D4 A3+C4+E4 F3+A3+C4 D4+F4+A4 E3+G#3+B3; do
  echo "$c - - - - - - - - - - - - - - - $c - - - - - - - - - - - - - - -"; done)
g_lead="E5 - . E5 G5 - A5 - C6 - A5 - G5 - E5 - D5 - . D5 E5 - G5 - A5 - - - . . . .
C5 - . C5 E5 - G5 - A5 - G5 - E5 - C5 - D5 - . D5 G5 - B5 - D6 - B5 - G5 - . .
E5 - . E5 G5 - A5 - C6 - A5 - G5 - E5 - D5 - . D5 E5 - G5 - A5 - - - . . . .
C5 - . C5 E5 - G5 - A5 - G5 - E5 - C5 - D5 - . D5 F5 - A5 - D6 - . . B5 - G#5 -
A5 - - - C6 - - - E6 - D6 - C6 - A5 - F5 - - - A5 - C6 - A5 - G5 - F5 - E5 -
E5 - - - G5 - - - C6 - B5 - A5 - G5 - G5 - - - D5 - G5 - B5 - - - . . . .
A5 - - - C6 - - - E6 - D6 - C6 - A5 - A5 - - - F5 - A5 - D6 - C6 - A5 - F5 -
E5 - - - G#5 - - - B5 - - - E6 - - - D6 - - - B5 - - - G#5 - - - E5 - . ."
g_drums=$(rep 16 "K . H . S . H . K . K . S . H H")
song "$out/gameplay_music.ogg" "$gs" "bass:$g_bass" "chord:$g_chords" "lead:$g_lead" "drum:$g_drums"

# Menu: 90 beats a minute in C major, twelve bars (32 s), calmer.
ms=3675
m_bass=$(for c in C3 G2 A2 F2 C3 G2 F2 G2 A2 E2 F2 G2; do echo "$c - - - . . $c . $c - - - . . . ."; done)
m_chords=$(for c in C4+E4+G4 G3+B3+D4 A3+C4+E4 F3+A3+C4 C4+E4+G4 G3+B3+D4 F3+A3+C4 G3+B3+D4 A3+C4+E4 E3+G3+B3 F3+A3+C4 G3+B3+D4; do
  echo "$c - - - - - - - - - - - - - - -"; done)
m_lead="E5 - - - G5 - - - C6 - - - B5 - A5 - G5 - - - - - - - D5 - - - G5 - - -
A5 - - - G5 - E5 - C5 - - - - - D5 - F5 - - - E5 - D5 - C5 - - - - - . .
E5 - - - G5 - - - C6 - - - D6 - C6 - B5 - - - - - - - G5 - - - - - . .
F5 - - - A5 - - - C6 - - - A5 - F5 - G5 - - - B5 - - - D6 - - - - - . .
C6 - - - B5 - A5 - E5 - - - - - G5 - A5 - - - G5 - F5 - E5 - - - - - . .
F5 - - - E5 - D5 - C5 - - - - - E5 - D5 - - - - - - - - - - - . . . ."
m_drums=$(rep 12 "K . . . H . . . S . . . H . . .")
song "$out/menu_music.ogg" "$ms" "bass:$m_bass" "chord:$m_chords" "lead:$m_lead" "drum:$m_drums"

ls -l "$out"
