#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the release build's tests
# (the content and layout checks among them), the web syntax check, the
# sanitizer build's tests and short fuzzing runs. Exits non-zero on the first failure.
#   scripts/test.sh           everything
#   scripts/test.sh --quick   release tests only (no sanitizers, no fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[[ "${1:-}" == "--quick" ]] && quick=1
jobs=$(nproc)

step() { printf '\n=== %s\n' "$*"; }

step "install"
scripts/install-deps.sh

step "release build"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

step "release tests"
ctest --preset release -j "$jobs"

step "web syntax check"
scripts/check-web-syntax.sh

if ((quick)); then exit 0; fi

step "sanitizer build (address, undefined behaviour, leaks)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

step "sanitizer tests"
ctest --preset asan -j "$jobs"

if [[ -x scripts/fuzz.sh ]]; then
  step "fuzzing (short runs on the kept corpus)"
  scripts/fuzz.sh --short
fi
step "all tests passed"
