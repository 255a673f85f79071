#!/usr/bin/env python3
"""Makes the web build's site from what emscripten and the file packager
wrote: the game's files under names carrying their content's hash (so a
browser may keep them for good and a new build never meets an old copy),
the page (src/host/web/shell.html with the build written in), the service
worker, the web app manifest and its icons, and a precompressed .gz (and
.br, with Debian's brotli) twin of every file that compresses. Files of
earlier builds are removed.

Usage: package-web.py RAW_DIR PAGE_DIR SITE_DIR
  RAW_DIR   bayline.js, bayline.wasm, bayline-data.js, bayline.data
  PAGE_DIR  src/host/web: shell.html, sw.js, manifest.webmanifest, icons/"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

GAME_FILES = ["bayline.js", "bayline.wasm", "bayline-data.js", "bayline.data"]
COMPRESSED_TYPES = (".js", ".wasm", ".data", ".html", ".webmanifest", ".json", ".svg")
HASHED = re.compile(r"^bayline(-data)?\.[0-9a-f]{16}\.(js|wasm|data)(\.gz|\.br)?$")
# Names the build's folder held before its files carried hashes.
LEGACY = ["bayline.html", "bayline.js", "bayline.wasm", "bayline.data"]


def digest(data, length=16):
    return hashlib.sha256(data).hexdigest()[:length]


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compress(path, brotli):
    """Writes PATH.gz and PATH.br beside PATH where they are older than it;
    returns (gzip bytes, brotli bytes or None)."""
    st = os.stat(path)
    gz = path + ".gz"
    if not os.path.exists(gz) or os.stat(gz).st_mtime_ns < st.st_mtime_ns:
        with open(path, "rb") as f:
            data = gzip.compress(f.read(), compresslevel=9, mtime=0)
        write_if_changed(gz, data)
    br = path + ".br"
    if brotli and (not os.path.exists(br) or os.stat(br).st_mtime_ns < st.st_mtime_ns):
        subprocess.run([brotli, "--quality=11", "--force", "--output=" + br, path], check=True)
    return os.path.getsize(gz), os.path.getsize(br) if os.path.exists(br) else None


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    raw, page_dir, site = sys.argv[1:]
    os.makedirs(site, exist_ok=True)
    brotli = shutil.which("brotli")

    files, hashed, contents = {}, [], {}
    for name in GAME_FILES:
        with open(os.path.join(raw, name), "rb") as f:
            contents[name] = f.read()
    # The package loader carries a random id of the package (read only by a
    # preload cache this build does not use): the package's own hash keeps
    # the loader the same file while the content is.
    contents["bayline-data.js"] = re.sub(rb'"package_uuid":\s*"[^"]*"',
                                         b'"package_uuid":"' + digest(contents["bayline.data"], 32).encode() + b'"',
                                         contents["bayline-data.js"])
    for name in GAME_FILES:
        data = contents[name]
        stem, ext = os.path.splitext(name)
        url = f"{stem}.{digest(data)}{ext}"
        target = os.path.join(site, url)
        if not os.path.exists(target):  # a hashed name is its content: never rewritten
            write_if_changed(target, data)
        files[name] = {"url": url, "size": len(data)}
        hashed.append(url)

    icons = sorted(os.listdir(os.path.join(page_dir, "icons")))
    os.makedirs(os.path.join(site, "icons"), exist_ok=True)
    for icon in icons:
        with open(os.path.join(page_dir, "icons", icon), "rb") as f:
            write_if_changed(os.path.join(site, "icons", icon), f.read())
    with open(os.path.join(page_dir, "manifest.webmanifest"), "rb") as f:
        manifest = f.read()
    write_if_changed(os.path.join(site, "manifest.webmanifest"), manifest)

    # The build's id covers everything the service worker keeps.
    with open(os.path.join(page_dir, "shell.html"), encoding="utf-8") as f:
        shell = f.read()
    identity = hashlib.sha256()
    for part in [shell.encode(), manifest] + [u.encode() for u in hashed]:
        identity.update(part)
    for icon in icons:
        with open(os.path.join(site, "icons", icon), "rb") as f:
            identity.update(f.read())
    build_id = identity.hexdigest()[:16]
    if "{{BUILD}}" not in shell:
        sys.exit("package-web: shell.html has no {{BUILD}}")
    page = shell.replace("{{BUILD}}", json.dumps({"id": build_id, "files": files}, separators=(",", ":")))
    write_if_changed(os.path.join(site, "index.html"), page.encode("utf-8"))

    with open(os.path.join(page_dir, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    kept = ["./"] + hashed + ["manifest.webmanifest"] + [f"icons/{icon}" for icon in icons]
    worker = worker.replace("{{BUILD}}", json.dumps({"id": build_id, "files": kept, "hashed": hashed}, separators=(",", ":")))
    write_if_changed(os.path.join(site, "sw.js"), worker.encode("utf-8"))

    current = set(hashed)
    for name in os.listdir(site):
        path = os.path.join(site, name)
        stale = HASHED.match(name) and re.sub(r"\.(gz|br)$", "", name) not in current
        if stale or name in LEGACY or name.endswith(".tmp"):
            os.remove(path)

    print(f"package-web: build {build_id} in {site}")
    print(f"package-web: {'file':<34} {'bytes':>9} {'gzip':>9} {'brotli':>9}")
    first_raw = first_sent = 0
    for name in ["index.html", "sw.js", "manifest.webmanifest"] + hashed + [f"icons/{i}" for i in icons]:
        path = os.path.join(site, name)
        size = os.path.getsize(path)
        gz = br = None
        if name.endswith(COMPRESSED_TYPES):
            gz, br = compress(path, brotli)
        sent = min(x for x in (size, gz, br) if x is not None)
        print(f"package-web: {name:<34} {size:>9} {gz if gz else '-':>9} {br if br else '-':>9}")
        first_raw += size
        first_sent += sent
    print(f"package-web: the page and everything it loads: {first_raw} bytes, {first_sent} bytes compressed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
