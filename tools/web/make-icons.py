#!/usr/bin/env python3
"""Makes the web page's icons from the game's own art: the desktop game
draws the first car of the garage on its turntable (tools/web/IconStudio.json,
a scene used only here), once close up and once with room around it, and
Pillow cuts those into the icons the manifest and the page name:

  icon-512.png, icon-192.png     rounded squares (purpose "any")
  icon-maskable-512.png          full bleed, the car inside the middle 80%
  icon-180.png                   the home-screen icon of iPhones (opaque)

Usage: tools/web/make-icons.py [--game build/release/bayline] [--out src/host/web/icons]
Build the desktop game first (cmake --preset release && cmake --build
--preset release --target bayline). Without a display it draws through
SDL's offscreen driver. Run it again when the cars change, and commit the
icons."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image, ImageDraw
except ImportError:
    sys.exit("make-icons: Pillow is missing (apt-get install python3-pil)")

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = "IconStudio"
RENDER = 1024
# The camera's line of sight passes through this point (the car's middle);
# the scene's camera stands `distance` times as far from it as authored.
AIM = (0.0, 0.56, 0.0)


def render(game, content, distance, out):
    with open(os.path.join(ROOT, "tools", "web", SCENE + ".json")) as f:
        scene = json.load(f)
    camera = next(o for o in scene["objects"] if o["name"] == "Main Camera")
    camera["position"] = [a + distance * (p - a) for p, a in zip(camera["position"], AIM)]
    with open(os.path.join(content, "scenes", SCENE + ".json"), "w") as f:
        json.dump(scene, f)
    env = dict(os.environ)
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env["SDL_VIDEODRIVER"] = "offscreen"
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([game, "--content-dir", content, "--data-dir", data, "--scene", SCENE,
                        "--window", f"{RENDER}x{RENDER}", "--frames", "30", "--screenshot", out],
                       check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return Image.open(out).convert("RGB")


def rounded(image, size):
    small = image.resize((size, size), Image.LANCZOS).convert("RGBA")
    mask = Image.new("L", (size * 4, size * 4), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, size * 4 - 1, size * 4 - 1), radius=size * 4 * 0.2, fill=255)
    small.putalpha(mask.resize((size, size), Image.LANCZOS))
    return small


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "release", "bayline"))
    parser.add_argument("--out", default=os.path.join(ROOT, "src", "host", "web", "icons"))
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"make-icons: no game at {args.game} (build the desktop game first)")
    with tempfile.TemporaryDirectory() as work:
        # The game's content as it is, with the icon scene added to its
        # build order.
        content = os.path.join(work, "content")
        os.makedirs(os.path.join(content, "scenes"))
        source = os.path.join(ROOT, "content")
        for name in os.listdir(source):
            if name not in ("scenes", "build.json"):
                os.symlink(os.path.join(source, name), os.path.join(content, name))
        for name in os.listdir(os.path.join(source, "scenes")):
            os.symlink(os.path.join(source, "scenes", name), os.path.join(content, "scenes", name))
        with open(os.path.join(source, "build.json")) as f:
            order = json.load(f)
        order["scenes"].append(SCENE)
        with open(os.path.join(content, "build.json"), "w") as f:
            json.dump(order, f)
        close = render(args.game, content, 1.0, os.path.join(work, "close.png"))
        roomy = render(args.game, content, 1.45, os.path.join(work, "roomy.png"))
    os.makedirs(args.out, exist_ok=True)
    icons = {
        "icon-512.png": rounded(close, 512),
        "icon-192.png": rounded(close, 192),
        "icon-maskable-512.png": roomy.resize((512, 512), Image.LANCZOS),
        "icon-180.png": close.resize((180, 180), Image.LANCZOS),
    }
    for name, image in icons.items():
        image.save(os.path.join(args.out, name), optimize=True)
        print(f"make-icons: {os.path.join(args.out, name)} ({os.path.getsize(os.path.join(args.out, name))} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
