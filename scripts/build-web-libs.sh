#!/usr/bin/env bash
# Builds Bullet's collision, dynamics and maths libraries for the web from
# Debian's source package (emscripten ports would need a download).
# Output: build/web-deps/bullet/{include,lib/libbullet-web.a}. Idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/web-deps/bullet
if [[ -f $out/lib/libbullet-web.a ]]; then
  echo "build-web-bullet: $out/lib/libbullet-web.a is up to date"
  exit 0
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v em++ >/dev/null || { echo "build-web-bullet: em++ missing (scripts/install-deps.sh)" >&2; exit 1; }
command -v dpkg-source >/dev/null || apt-get install -y -q dpkg-dev

# A deb-src entry for the Debian mirror already configured, once.
src_list=/etc/apt/sources.list.d/bayline-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  uri=${uri:-http://deb.debian.org/debian}
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" > "$src_list"
  apt-get update -q
fi

work=build/web-deps/src
mkdir -p "$work" "$out/lib" "$out/include"
if ! ls -d "$work"/bullet-*/ >/dev/null 2>&1; then
  (cd "$work" && apt-get source -q bullet)
fi
srcdir=$(ls -d "$work"/bullet-*/ | head -1)
objs=()
for unit in btBulletCollisionAll.cpp btBulletDynamicsAll.cpp btLinearMathAll.cpp; do
  o="$work/$(basename "$unit" .cpp).o"
  em++ -O2 -I"$srcdir/src" -c "$srcdir/src/$unit" -o "$o" -Wno-everything
  objs+=("$o")
done
emar rcs "$out/lib/libbullet-web.a" "${objs[@]}"
(cd "$srcdir/src" && find . -name '*.h' | cpio -pdm --quiet "$OLDPWD/$out/include" 2>/dev/null) || \
  (cd "$srcdir/src" && tar cf - $(find . -name '*.h') | tar xf - -C "$OLDPWD/$out/include")
echo "build-web-bullet: built $out/lib/libbullet-web.a"
