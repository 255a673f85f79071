#!/usr/bin/env python3
"""Lists what the levels' play depends on, so a change to their looks can be
checked not to move it: every object in the scenes and prefabs under
content/ that holds a component other than a renderer (colliders, triggers,
bodies, behaviours, route hints, cameras) or is a named marker, with the
transforms of it and all its parents and those components' fields.

    python3 tools/levels/colliders.py [CONTENT_DIR] > before.txt
    ... change the looks, python3 tools/levels/build.py ...
    python3 tools/levels/colliders.py > after.txt
    diff before.txt after.txt        # empty: nothing that plays has moved

Objects that only draw (a renderer and nothing else, or nothing at all with
only drawing objects below) are left out; so are UI objects (a canvas and
everything below it is the layout's, not the level's).
"""
import json
import os
import sys

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
LOOKS = {"Renderer", "ParticleEmitter"}
UI = {"Canvas", "RectTransform", "Image", "Text", "Button"}
# Markers the gameplay code finds by name.
MARKERS = {"PlayerPos", "Start", "CarDoor", "DefPos"}


def transform(o):
    return [o.get("prefab"), o.get("position"), o.get("rotation"), o.get("scale"), o.get("active"), o.get("tag")]


def walk(o, chain, out, path):
    comps = o.get("components", [])
    if any(c["type"] in UI for c in comps):
        return
    name = o.get("name", o.get("prefab", "?"))
    here = chain + [(name, transform(o))]
    plays = [c for c in comps if c["type"] not in LOOKS]
    if plays or name in MARKERS or "prefab" in o:
        out.append(f"{path}/{name}: " + json.dumps(here) + " " + json.dumps(plays, sort_keys=True))
    for key in ("children",):
        for child in o.get(key, []):
            walk(child, here, out, f"{path}/{name}")
    for ov in o.get("overrides", []):
        if ov.get("type") not in LOOKS:
            out.append(f"{path}/{name} override: " + json.dumps(ov, sort_keys=True))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else CONTENT
    out = []
    for folder in ("scenes", "prefabs"):
        for root, _, files in sorted(os.walk(os.path.join(content, folder))):
            for f in sorted(files):
                if not f.endswith(".json"):
                    continue
                rel = os.path.relpath(os.path.join(root, f), content)
                doc = json.load(open(os.path.join(root, f)))
                tops = doc.get("objects") or [doc["object"]] if "object" in doc or "objects" in doc else []
                for o in tops:
                    walk(o, [], out, rel)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
