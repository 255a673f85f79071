#!/usr/bin/env bash
# Builds the libraries the web build links that Debian has no web build of,
# from Debian's source packages (emscripten ports would need a download):
# Bullet's collision, dynamics and maths libraries, and meshoptimizer (the
# far models' simpler triangles).
# Output: build/web-deps/<library>/{include,lib/lib<library>-web.a}. Idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
deps=build/web-deps
work=$deps/src

# The unpacked Debian source of package $1 under $work, fetched once.
source_of() {
  if ! ls -d "$work/$1"-*/ >/dev/null 2>&1; then
    command -v dpkg-source >/dev/null || apt-get install -y -q dpkg-dev
    # A deb-src entry for the Debian mirror already configured, once.
    local src_list=/etc/apt/sources.list.d/bayline-deb-src.sources
    if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
      local uri
      uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
      uri=${uri:-http://deb.debian.org/debian}
      printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" > "$src_list"
      apt-get update -q
    fi
    mkdir -p "$work"
    (cd "$work" && apt-get source -q "$1") >&2
  fi
  ls -d "$work/$1"-*/ | head -1
}

# Whether library $1 is built already (said so).
built() {
  [[ -f $deps/$1/lib/lib$1-web.a ]] || return 1
  echo "build-web-libs: $deps/$1/lib/lib$1-web.a is up to date"
}

# $1: library name, $2: its source folder (the headers are copied from
# there), then the units to compile (paths under $2).
build_library() {
  local name=$1 src=$2 out=$deps/$1
  shift 2
  command -v em++ >/dev/null || { echo "build-web-libs: em++ missing (scripts/install-deps.sh)" >&2; exit 1; }
  mkdir -p "$out/lib" "$out/include" "$deps/obj/$name"
  local objs=() unit o
  for unit in "$@"; do
    o="$deps/obj/$name/$(basename "$unit" .cpp).o"
    em++ -O2 -I"$src" -c "$src/$unit" -o "$o" -Wno-everything
    objs+=("$o")
  done
  emar rcs "$out/lib/lib$name-web.a" "${objs[@]}"
  (cd "$src" && find . -name '*.h' | cpio -pdm --quiet "$OLDPWD/$out/include" 2>/dev/null) || \
    (cd "$src" && tar cf - $(find . -name '*.h') | tar xf - -C "$OLDPWD/$out/include")
  echo "build-web-libs: built $out/lib/lib$name-web.a"
}

if ! built bullet; then
  bullet=$(source_of bullet)
  build_library bullet "${bullet}src" btBulletCollisionAll.cpp btBulletDynamicsAll.cpp btLinearMathAll.cpp
fi
if ! built meshoptimizer; then
  meshopt=$(source_of meshoptimizer)
  build_library meshoptimizer "${meshopt}src" $(cd "${meshopt}src" && ls *.cpp)
fi
