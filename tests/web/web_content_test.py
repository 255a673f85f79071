#!/usr/bin/env python3
"""The web build's copy of the content (scripts/web-content.py): textures
larger than the limit are scaled down (PNG and JPEG files and the images
inside glTF binaries, whose other data stays byte for byte), everything
else is copied as it is, and files gone from the content leave the copy.

Usage: web_content_test.py   (exit status 0 when every check passes)"""
import io
import json
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "web-content.py")
failures = 0


def check(ok, what):
    global failures
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures += 1


def image_bytes(size, fmt):
    out = io.BytesIO()
    Image.new("RGB", size, (200, 40, 40)).save(out, fmt)
    return out.getvalue()


def glb(parts):
    """A glTF binary of a triangle's positions and an embedded PNG; `parts`
    gives (name, bytes) of the buffer views in order."""
    binary, views = b"", []
    for _, data in parts:
        binary += b"\0" * (-len(binary) % 4)
        views.append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(data)})
        binary += data
    gltf = {"asset": {"version": "2.0"}, "buffers": [{"byteLength": len(binary)}], "bufferViews": views,
            "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
            "images": [{"bufferView": 1, "mimeType": "image/png"}]}
    text = json.dumps(gltf).encode()
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    return (struct.pack("<III", 0x46546C67, 2, 28 + len(text) + len(binary)) + struct.pack("<II", len(text), 0x4E4F534A) +
            text + struct.pack("<II", len(binary), 0x004E4942) + binary)


def read_glb(data):
    _, _, length = struct.unpack_from("<III", data, 0)
    json_length, _ = struct.unpack_from("<II", data, 12)
    gltf = json.loads(data[20:20 + json_length])
    bin_at = 20 + json_length
    bin_length, kind = struct.unpack_from("<II", data, bin_at)
    return length, gltf, data[bin_at + 8:bin_at + 8 + bin_length], kind


def main():
    positions = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    with tempfile.TemporaryDirectory() as work:
        content, out = os.path.join(work, "content"), os.path.join(work, "web")
        os.makedirs(os.path.join(content, "textures"))
        os.makedirs(os.path.join(content, "models"))
        files = {
            "textures/big.png": image_bytes((2048, 512), "PNG"),
            "textures/small.png": image_bytes((256, 256), "PNG"),
            "textures/photo.jpg": image_bytes((1500, 3000), "JPEG"),
            "models/car.glb": glb([("positions", positions), ("image", image_bytes((2048, 2048), "PNG"))]),
            "scenes.json": b'{"scenes": []}',
            "gone.txt": b"removed from the content before the second run",
        }
        for name, data in files.items():
            with open(os.path.join(content, name), "wb") as f:
                f.write(data)
        run = lambda limit: subprocess.run([sys.executable, SCRIPT, content, out, "--max-texture", str(limit)],
                                           check=True, capture_output=True, text=True).stdout
        printed = run(512)
        check("3 textures scaled" in printed, f"the run says what it scaled: two files and a model ({printed.strip()})")

        sizes = {name: Image.open(os.path.join(out, name)).size for name in ("textures/big.png", "textures/small.png", "textures/photo.jpg")}
        check(sizes["textures/big.png"] == (512, 128), f"a wide PNG is scaled to the limit on its long side ({sizes['textures/big.png']})")
        check(sizes["textures/photo.jpg"] == (256, 512), f"a tall JPEG too ({sizes['textures/photo.jpg']})")
        with open(os.path.join(out, "textures/small.png"), "rb") as f:
            check(f.read() == files["textures/small.png"], "a texture within the limit is copied byte for byte")
        with open(os.path.join(out, "scenes.json"), "rb") as f:
            check(f.read() == files["scenes.json"], "a file that is no texture is copied byte for byte")

        with open(os.path.join(out, "models/car.glb"), "rb") as f:
            data = f.read()
        length, gltf, binary, kind = read_glb(data)
        views = gltf["bufferViews"]
        image = binary[views[1]["byteOffset"]:views[1]["byteOffset"] + views[1]["byteLength"]]
        # The binary chunk may be padded up to 3 bytes past the buffer.
        check(length == len(data) and kind == 0x004E4942 and 0 <= len(binary) - gltf["buffers"][0]["byteLength"] <= 3,
              f"the glTF binary's lengths add up ({length} bytes)")
        check(all(v["byteOffset"] % 4 == 0 for v in views), "its buffer views start on 4-byte boundaries")
        check(binary[views[0]["byteOffset"]:views[0]["byteOffset"] + views[0]["byteLength"]] == positions,
              "its vertex data is untouched")
        check(Image.open(io.BytesIO(image)).size == (512, 512), "its embedded image is scaled to the limit")

        os.remove(os.path.join(content, "gone.txt"))
        run(512)
        check(not os.path.exists(os.path.join(out, "gone.txt")), "a file gone from the content leaves the copy")
        run(1024)
        check(Image.open(os.path.join(out, "textures/big.png")).size == (1024, 256), "a new limit makes the textures again")
    print("web content: " + (f"{failures} check(s) failed" if failures else "all checks passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
