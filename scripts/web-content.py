#!/usr/bin/env python3
"""Makes the web build's copy of content/: every file as it is, except
textures larger than the web needs, which are scaled down (PNG and JPEG
files, and the images inside glTF binaries), so a phone downloads and
uploads less. Only what changed since the last run is written again, and
files no longer in content/ are removed from the copy.

Usage: web-content.py CONTENT_DIR OUT_DIR [--max-texture PIXELS]   (1024)"""
import argparse
import io
import json
import os
import shutil
import struct
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit("web-content: Pillow is missing (apt-get install python3-pil; scripts/install-deps.sh installs it)")

IMAGE_FORMATS = {".png": "PNG", ".jpg": "JPEG", ".jpeg": "JPEG"}
GLB_MAGIC, GLB_JSON, GLB_BIN = 0x46546C67, 0x4E4F534A, 0x004E4942


def scaled_image(data, fmt, limit):
    """The image scaled so its longer side is at most `limit`, in the same
    format; None when it is small enough already."""
    with Image.open(io.BytesIO(data)) as image:
        if max(image.size) <= limit:
            return None
        k = limit / max(image.size)
        size = (max(1, round(image.width * k)), max(1, round(image.height * k)))
        small = image.resize(size, Image.LANCZOS)
        out = io.BytesIO()
        if fmt == "JPEG":
            small.convert("RGB").save(out, "JPEG", quality=85, optimize=True)
        else:
            small.save(out, "PNG", optimize=True)
        return out.getvalue()


def pad4(data, byte):
    return data + byte * (-len(data) % 4)


def scaled_glb(data, limit):
    """The glTF binary with its embedded images scaled down; None when none
    needs it (or the file is not one this can rewrite)."""
    if len(data) < 20:
        return None
    magic, version, _ = struct.unpack_from("<III", data, 0)
    if magic != GLB_MAGIC or version != 2:
        return None
    chunks, at = [], 12
    while at + 8 <= len(data):
        length, kind = struct.unpack_from("<II", data, at)
        chunks.append((kind, data[at + 8:at + 8 + length]))
        at += 8 + length
    if not chunks or chunks[0][0] != GLB_JSON:
        return None
    gltf = json.loads(chunks[0][1].decode("utf-8"))
    binary = next((body for kind, body in chunks[1:] if kind == GLB_BIN), None)
    views = gltf.get("bufferViews", [])
    if binary is None or not gltf.get("images"):
        return None
    # Views the images use, and only they (a view shared with vertex data is
    # left alone).
    users = {}
    for accessor in gltf.get("accessors", []):
        if "bufferView" in accessor:
            users.setdefault(accessor["bufferView"], set()).add("accessor")
    replaced = {}
    for image in gltf["images"]:
        index = image.get("bufferView")
        fmt = {"image/png": "PNG", "image/jpeg": "JPEG"}.get(image.get("mimeType"))
        if index is None or fmt is None or users.get(index) or views[index].get("buffer", 0) != 0:
            continue
        view = views[index]
        start = view.get("byteOffset", 0)
        small = scaled_image(binary[start:start + view["byteLength"]], fmt, limit)
        if small is not None:
            replaced[index] = small
    if not replaced:
        return None
    # The binary chunk again, view by view, each on a 4-byte boundary.
    out = bytearray()
    for index, view in enumerate(views):
        if view.get("buffer", 0) != 0:
            continue
        start = view.get("byteOffset", 0)
        body = replaced.get(index, binary[start:start + view["byteLength"]])
        out += b"\0" * (-len(out) % 4)
        view["byteOffset"] = len(out)
        view["byteLength"] = len(body)
        out += body
    gltf["buffers"][0]["byteLength"] = len(out)
    text = pad4(json.dumps(gltf, separators=(",", ":")).encode("utf-8"), b" ")
    body = pad4(bytes(out), b"\0")
    length = 12 + 8 + len(text) + 8 + len(body)
    return (struct.pack("<III", GLB_MAGIC, 2, length) + struct.pack("<II", len(text), GLB_JSON) + text +
            struct.pack("<II", len(body), GLB_BIN) + body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("content")
    parser.add_argument("out")
    parser.add_argument("--max-texture", type=int, default=1024)
    args = parser.parse_args()
    wanted, resized, before, after = set(), 0, 0, 0
    # A new size limit makes every texture again.
    stamp = args.out.rstrip("/") + ".max-texture"
    limit_changed = not os.path.exists(stamp) or open(stamp).read().strip() != str(args.max_texture)
    for folder, _, names in os.walk(args.content):
        for name in sorted(names):
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, args.content)
            target = os.path.join(args.out, relative)
            wanted.add(relative)
            st = os.stat(source)
            if not limit_changed and os.path.exists(target) and os.stat(target).st_mtime_ns == st.st_mtime_ns:
                continue  # made from this very source before
            os.makedirs(os.path.dirname(target), exist_ok=True)
            ext = os.path.splitext(name)[1].lower()
            data = None
            with open(source, "rb") as f:
                original = f.read()
            try:
                if ext in IMAGE_FORMATS:
                    data = scaled_image(original, IMAGE_FORMATS[ext], args.max_texture)
                elif ext == ".glb":
                    data = scaled_glb(original, args.max_texture)
            except (OSError, ValueError, KeyError, IndexError) as e:
                print(f"web-content: {relative} kept as it is ({e})", file=sys.stderr)
            if data is None:
                shutil.copyfile(source, target)
            else:
                with open(target, "wb") as f:
                    f.write(data)
                resized += 1
                before += len(original)
                after += len(data)
            os.utime(target, ns=(st.st_atime_ns, st.st_mtime_ns))
    for folder, _, names in os.walk(args.out, topdown=False):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, args.out) not in wanted:
                os.remove(path)
        if folder != args.out and not os.listdir(folder):
            os.rmdir(folder)
    with open(stamp, "w") as f:
        f.write(f"{args.max_texture}\n")
    note = f", {resized} textures scaled to {args.max_texture} px ({before} -> {after} bytes)" if resized else ""
    print(f"web-content: {len(wanted)} files in {args.out}{note}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
