#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang-14 and address sanitizing,
# then runs each on its kept corpus (fuzz/corpus/NAME without "_fuzz").
#   scripts/fuzz.sh           fuzz each target for 60 seconds
#   scripts/fuzz.sh --short   a fixed 3000 runs each (the test command); the
#                             control script plays the whole game per run,
#                             so it gets fewer (see short_runs)
# Fails on the first crash, leak or time-out; the failing input is written
# to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
short=0
[[ "${1:-}" == "--short" ]] && short=1
build=build/fuzz
mkdir -p "$build/artifacts"
{ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 &&
  cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"; } >"$build/build.log" 2>&1 \
  || { tail -n 40 "$build/build.log" >&2; echo "fuzz: build failed" >&2; exit 1; }
# Short-run counts of the targets whose runs are slow.
declare -A short_runs=([control_script_fuzz]=1000)
for exe in "$build"/*_fuzz; do
  name=$(basename "$exe")
  kept="fuzz/corpus/${name%_fuzz}"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # Short runs (the test command) use a fixed seed, so a run is the same
  # every time: a new crash is found by the long runs and kept in the corpus.
  if ((short)); then limit=(-runs="${short_runs[$name]:-3000}" -seed=1); else limit=(-max_total_time=60); fi
  echo "fuzz: $name ${limit[*]}"
  # New inputs go to the scratch folder; the kept corpus is only read.
  ASAN_OPTIONS=detect_leaks=1 "$exe" "${limit[@]}" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$work" "$kept" 2>"$build/$name.log" \
    || { tail -n 60 "$build/$name.log" >&2; echo "fuzz: $name failed" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
  rm -rf "$work"
done
echo "fuzz: all targets ran clean"
