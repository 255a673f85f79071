#!/usr/bin/env python3
"""The game's textures, made from noise and patterns: content/textures/*.png.

    /usr/bin/python3 tools/art/textures.py content/textures

Every texture tiles (the noise wraps round) and is small: the web page
downloads them all. Colours are sRGB as a painter would pick them; the
scene materials tint them (a grey container texture becomes a red or a blue
container).
"""
import os
import struct
import sys
import zlib

import numpy as np

RNG = np.random.default_rng(20261225)


def write_png(path, rgb):
    """8-bit RGB rows, top row first."""
    h, w, _ = rgb.shape
    data = np.clip(rgb, 0, 255).astype(np.uint8)
    raw = b"".join(b"\x00" + data[y].tobytes() for y in range(h))

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
    print(f"art: wrote {path} ({len(png)} bytes)")


def colour(h):
    return np.array([int(h[i:i + 2], 16) for i in (0, 2, 4)], dtype=np.float64)


def noise(size, cells, octaves=4, persistence=0.5):
    """Tiling value noise in 0..1: `cells` lattice cells across at the first
    octave, doubling each octave."""
    total = np.zeros((size, size))
    amplitude, norm = 1.0, 0.0
    for o in range(octaves):
        n = cells * 2 ** o
        if n > size:
            break
        lattice = RNG.random((n, n))
        coords = np.arange(size) * n / size
        i0 = np.floor(coords).astype(int)
        t = coords - i0
        t = t * t * (3 - 2 * t)
        i1 = (i0 + 1) % n
        top = lattice[i0][:, i0] * (1 - t)[None, :] + lattice[i0][:, i1] * t[None, :]
        bottom = lattice[i1][:, i0] * (1 - t)[None, :] + lattice[i1][:, i1] * t[None, :]
        total += amplitude * (top * (1 - t)[:, None] + bottom * t[:, None])
        norm += amplitude
        amplitude *= persistence
    return total / norm


def grain(size, amount):
    return (RNG.random((size, size)) - 0.5) * 2 * amount


def shade(base, factor):
    """`base` colour scaled per pixel by `factor` (an HxW array)."""
    return base[None, None, :] * factor[:, :, None]


def mix(a, b, t):
    t = np.clip(t, 0, 1)[:, :, None]
    return a * (1 - t) + b * t


# ---- ground -------------------------------------------------------------------

def asphalt(size=256):
    """Dark asphalt: fine grain, soft blotches, lighter worn patches and a
    darker patch of newer tarmac."""
    base = colour("3d3f44")
    f = 1.0 + 0.16 * (noise(size, 4, 5) - 0.5) + grain(size, 0.07)
    img = shade(base, f)
    worn = np.clip((noise(size, 3, 3) - 0.62) * 5, 0, 1) * 0.35
    img = mix(img, shade(colour("5a5c60"), 1 + grain(size, 0.05)), worn)
    patch = np.clip((noise(size, 2, 2) - 0.7) * 8, 0, 1) * 0.6
    img = mix(img, shade(colour("2b2c30"), 1 + grain(size, 0.04)), patch)
    # Light stones in the mix.
    stones = RNG.random((size, size)) > 0.985
    img[stones] = img[stones] * 1.45
    return img


def concrete(size=256, wet=False):
    """Concrete slabs with joints every half texture; wet: darker, bluer,
    with glossy puddles."""
    base = colour("7f8184") if not wet else colour("55595e")
    f = 1.0 + 0.12 * (noise(size, 5, 5) - 0.5) + grain(size, 0.05)
    img = shade(base, f)
    joint = np.zeros((size, size), dtype=bool)
    for k in (0, size // 2):
        joint[k:k + 2, :] = True
        joint[:, k:k + 2] = True
    img[joint] *= 0.62
    if wet:
        # Soft, darker wet patches with a faint sheen, no hard edges.
        puddles = np.clip((noise(size, 4, 3) - 0.52) * 3, 0, 1)
        img = mix(img, shade(colour("454d57"), 1 + grain(size, 0.02)), puddles * 0.45)
        sheen = np.clip((noise(size, 12, 2) - 0.6) * 3, 0, 1) * puddles
        img = mix(img, img * 1.25, sheen * 0.5)
    stains = np.clip((noise(size, 4, 3) - 0.65) * 4, 0, 1) * 0.25
    img = mix(img, img * 0.7, stains)
    return img


def cracked(size=256):
    """The truck yards' old concrete: lighter and cracked."""
    img = concrete(size) * 1.08
    # A few thin cracks where a coarse noise crosses its middle, and oil stains.
    field = noise(size, 3, 3)
    cracks = (np.abs(field - 0.5) < 0.005) & (noise(size, 4, 2) > 0.62)
    img[cracks] *= 0.78
    oil = np.clip((noise(size, 3, 3) - 0.72) * 5, 0, 1) * 0.35
    return mix(img, img * 0.55, oil)


def grass(size=128):
    base = colour("4f8a35")
    f = 1.0 + 0.22 * (noise(size, 4, 5) - 0.5) + grain(size, 0.12)
    img = shade(base, f)
    dry = np.clip((noise(size, 3, 3) - 0.6) * 4, 0, 1) * 0.4
    img = mix(img, shade(colour("8a9a45"), 1 + grain(size, 0.1)), dry)
    return img


def sand(size=128):
    base = colour("c8ad78")
    f = 1.0 + 0.12 * (noise(size, 5, 5) - 0.5) + grain(size, 0.08)
    img = shade(base, f)
    ruts = np.clip((noise(size, 2, 2) - 0.6) * 4, 0, 1) * 0.2
    return mix(img, img * 0.8, ruts)


def dirt(size=128):
    base = colour("8a6a48")
    f = 1.0 + 0.2 * (noise(size, 6, 5) - 0.5) + grain(size, 0.1)
    img = shade(base, f)
    pebbles = RNG.random((size, size)) > 0.97
    img[pebbles] *= 1.3
    return img


def water(size=128):
    base = colour("2f5f86")
    waves = noise(size, 8, 3)
    img = shade(base, 0.9 + 0.25 * waves)
    crest = waves > 0.68
    img[crest] = mix(img, np.full_like(img, 210), np.full(waves.shape, 0.35))[crest]
    return img


def tiles(size=128):
    """The showroom's polished floor: large dark tiles with light joints."""
    base = colour("4a4e57")
    f = 1.0 + 0.05 * (noise(size, 4, 3) - 0.5) + grain(size, 0.02)
    img = shade(base, f)
    for k in (0, size // 2):
        img[k:k + 1, :] = colour("7d828c")
        img[:, k:k + 1] = colour("7d828c")
    return img


# ---- surfaces -------------------------------------------------------------------

def stripes(a, b, size=128, count=4, diagonal=False):
    """`count` pairs of stripes across, straight or at 45 degrees."""
    y, x = np.mgrid[0:size, 0:size]
    u = (x + y) if diagonal else x
    band = ((u * count * 2 // size) % 2).astype(bool)
    img = np.where(band[:, :, None], colour(b)[None, None, :], colour(a)[None, None, :])
    return img * (1.0 + grain(size, 0.04))[:, :, None] * (0.92 + 0.08 * noise(size, 4, 2))[:, :, None]


def kerb(size=128):
    """Red and white kerb blocks with dark joints between them."""
    img = stripes("f1f1ee", "c72a24", size, count=2)
    for k in range(0, size, size // 4):
        img[:, k:k + 2] *= 0.5
    return img


def brick(size=128):
    """Red-brown bricks in running bond, each a little different."""
    img = np.zeros((size, size, 3))
    mortar = colour("b9ab98")
    rows, cols = 8, 4
    bh, bw = size // rows, size // cols
    for r in range(rows):
        off = (bw // 2) * (r % 2)
        for c in range(cols + 1):
            tone = colour("9b4a34") * (0.85 + 0.3 * RNG.random())
            x0 = c * bw - off
            for x in range(x0, x0 + bw):
                img[r * bh:(r + 1) * bh, x % size] = tone
        img[r * bh:r * bh + 2, :] = mortar
        for c in range(cols + 1):
            img[r * bh:(r + 1) * bh, (c * bw - off) % size:(c * bw - off) % size + 2] = mortar
    return img * (1 + grain(size, 0.06) + 0.1 * (noise(size, 4, 3) - 0.5))[:, :, None]


def facade(size=256, wall="d9d2c4", glass="3b5877", floors=4, bays=4):
    """A plastered front (the barrier booth's): `floors` rows of `bays`
    windows with frames and sills."""
    img = shade(colour(wall), 1 + grain(size, 0.03) + 0.08 * (noise(size, 4, 3) - 0.5))
    fh, bw = size // floors, size // bays
    for r in range(floors):
        for c in range(bays):
            x0, x1 = c * bw + bw // 6, (c + 1) * bw - bw // 6
            y0, y1 = r * fh + fh // 5, (r + 1) * fh - fh // 4
            img[y0 - 2:y1 + 2, x0 - 2:x1 + 2] = colour("e8e6e1")
            pane = shade(colour(glass), 0.85 + 0.3 * np.linspace(1, 0, y1 - y0)[:, None] * np.ones((1, x1 - x0)))
            img[y0:y1, x0:x1] = pane
            img[y0:y1, (x0 + x1) // 2:(x0 + x1) // 2 + 2] = colour("e8e6e1")
            img[y1 + 2:y1 + 5, x0 - 4:x1 + 4] = colour("8e8a84")
    return img


def carpark(size=128):
    """A multi-storey deck's side: concrete bands with dark openings."""
    img = concrete(size) * 1.05
    band = size // 2
    for k in range(0, size, band):
        img[k + band // 4:k + band - band // 6, :] *= 0.28
    for k in range(0, size, size // 4):
        img[:, k:k + 6] = concrete(size)[:, k:k + 6] * 1.05
    return img


def wood(size=128):
    """Vertical planks with grain."""
    y, x = np.mgrid[0:size, 0:size]
    plank = size // 4
    tone = np.repeat(0.85 + 0.3 * RNG.random(4), plank)[None, :].repeat(size, 0)
    grain_lines = 0.9 + 0.15 * np.sin((x % plank) * 0.9 + 6 * noise(size, 4, 3))
    img = shade(colour("8b5a35"), tone * grain_lines * (1 + grain(size, 0.04)))
    img[:, ::plank] *= 0.45
    return img


def corrugated(size=128):
    """A container's ribbed steel, light grey for the material to tint, with
    dark rust creeping up from the bottom and round the ribs."""
    y, x = np.mgrid[0:size, 0:size]
    ribs = 0.82 + 0.18 * np.sin(x * 2 * np.pi * 8 / size)
    img = shade(colour("d8d8d8"), ribs * (1 + grain(size, 0.03)))
    rust = np.clip((noise(size, 6, 4) - 0.55) * 3 + (y / size - 0.7) * 2, 0, 1) * 0.6
    img = mix(img, shade(colour("7a4a30"), 1 + grain(size, 0.1)), rust)
    return img


def rust(size=128):
    base = colour("8a4b2a")
    f = 1.0 + 0.3 * (noise(size, 5, 5) - 0.5) + grain(size, 0.08)
    img = shade(base, f)
    paint = np.clip((noise(size, 3, 3) - 0.55) * 5, 0, 1)
    return mix(img, shade(colour("5f6366"), 1 + grain(size, 0.05)), paint * 0.6)


def finish(size=64):
    """Black and white squares of a finish line."""
    y, x = np.mgrid[0:size, 0:size]
    board = ((x // (size // 4) + y // (size // 4)) % 2).astype(bool)
    return np.where(board[:, :, None], colour("f2f2f2")[None, None, :], colour("161616")[None, None, :])


TEXTURES = {
    "asphalt": asphalt,
    "concrete": concrete,
    "concrete_wet": lambda: concrete(wet=True),
    "concrete_cracked": cracked,
    "grass": grass,
    "sand": sand,
    "dirt": dirt,
    "water": water,
    "showroom_tiles": tiles,
    "kerb": kerb,
    "stripes_red": lambda: stripes("f1f1ee", "d0302a", diagonal=True),
    "stripes_orange": lambda: stripes("f4f2ec", "f07d1a", diagonal=True),
    "stripes_hazard": lambda: stripes("1d1d1d", "f2c21b", diagonal=True),
    "brick": brick,
    "facade_plaster": lambda: facade(),
    "carpark": carpark,
    "wood": wood,
    "corrugated": corrugated,
    "rust": rust,
    "finish": finish,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/textures"
    os.makedirs(out, exist_ok=True)
    for name, make in TEXTURES.items():
        write_png(os.path.join(out, name + ".png"), make())


if __name__ == "__main__":
    main()
