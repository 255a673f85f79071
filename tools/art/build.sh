#!/usr/bin/env bash
# Remakes every model (content/models/**/*.glb) and texture
# (content/textures/*.png) of the game from the scripts in this folder.
# The outputs are committed: building, testing and playing the game need
# none of this. Installs what it needs (Blender, numpy) from Debian.
#   tools/art/build.sh            everything
#   tools/art/build.sh cars       one model script (cars.py), or textures
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(blender python3-numpy)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "art: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian's python (not a user's own) has the numpy the texture script uses.
python=/usr/bin/python3
models=(cars trucks tractors props people showroom city)
wanted=("$@")
((${#wanted[@]})) || wanted=(textures "${models[@]}")

for what in "${wanted[@]}"; do
  if [[ $what == textures ]]; then
    "$python" tools/art/textures.py content/textures
    continue
  fi
  [[ -f tools/art/$what.py ]] || { echo "art: no script tools/art/$what.py" >&2; exit 2; }
  log=$(mktemp)
  if ! blender -b --factory-startup --python-exit-code 1 --python "tools/art/$what.py" -- content/models >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    rm -f "$log"
    echo "art: $what.py failed" >&2
    exit 1
  fi
  grep '^art:' "$log" || true
  rm -f "$log"
done
du -sh content/models content/textures 2>/dev/null | sed 's/^/art: /'
