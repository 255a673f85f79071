#!/usr/bin/env bash
# The long soak, run by hand (not in CI): under the sanitizer build
# (address, undefined behaviour, leaks) the autopilot plays 500 levels in one
# process, which must end with no leak, no error line in the log and its
# live memory within 2% of the warm-up's; then the game is killed with
# kill -9 at random moments of play 200 times, each start finding every
# acknowledged persist. CI runs the same tests at 200 levels and 40 kills.
#   scripts/soak.sh [LEVELS [KILLS]]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-500}
kills=${2:-200}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target test_reliability
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
BAYLINE_SOAK_LEVELS=$levels build/asan/tests/test_reliability --gtest_filter='Soak.*'
BAYLINE_KILL_ROUNDS=$kills build/asan/tests/test_reliability --gtest_filter='KilledDuringPlay.*'
echo "soak: $levels levels and $kills kills ran clean"
