"""The city round the mode-1 car park: content/models/world/city.glb.

One node, "Blocks": fourteen blocks of flats and offices standing beyond
the lot's fences (58 m out), in the lot's frame (the scene places the node
at the origin). Plaster and brick fronts with a window every 3 m on every
floor, glass towers in a grid of mullions, flat roofs with parapets, and
the street's trees, lamps and benches (the props' shapes) on the pavements
round the lot. One mesh in one material (the colours are the vertices'), so
the whole city is a draw call or two where a box per block with its own
texture repeat was one per block and per ground cell. Only looks: nothing
out there can be reached.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402
import props  # noqa: E402

# x, z, width (along the lot's edge), depth, height, front, turned a quarter
BLOCKS = [
    (-52, 84, 24, 14, 24, "plaster", False), (-18, 82, 30, 12, 12, "brick", False),
    (16, 86, 24, 16, 32, "glass", False), (50, 82, 30, 12, 18, "plaster", False),
    (-50, -84, 30, 14, 18, "brick", False), (-14, -86, 28, 14, 24, "glass", False),
    (20, -82, 24, 12, 12, "plaster", False), (54, -84, 24, 14, 18, "brick", False),
    (84, -40, 30, 14, 18, "plaster", True), (82, 0, 30, 12, 28, "glass", True),
    (86, 40, 30, 16, 12, "brick", True), (-84, -42, 30, 14, 24, "glass", True),
    (-82, 0, 30, 12, 12, "brick", True), (-86, 42, 30, 16, 18, "plaster", True),
]
WALLS = {"plaster": "ddd5c6", "brick": "9b4a34", "glass": "4d6f8f"}
WINDOW, FRAME, ROOF, MULLION = "2f4760", "ece9e2", "4a4d52", "c4cbd2"
FLOOR = 3.0  # metres a storey
BAY = 3.0    # metres between windows


def fronts(name, x, z, w, d, h, kind):
    """The windows (or mullions) on the four faces of a block."""
    parts = []
    faces = [((0, 1), w, (x, z + d / 2)), ((0, -1), w, (x, z - d / 2)), ((1, 0), d, (x + w / 2, z)),
             ((-1, 0), d, (x - w / 2, z))]
    for f, (normal, span, (cx, cz)) in enumerate(faces):
        # The face turned straight away from the lot is never seen.
        if normal[0] * x + normal[1] * z > 0.7 * (abs(x) + abs(z)):
            continue
        along = (1, 0) if normal[0] == 0 else (0, 1)
        if kind == "glass":
            for k in range(1, int(span / 2)):
                off = -span / 2 + k * 2.0
                parts.append(kit.panel(f"{name}M{f}v{k}", (cx + along[0] * off, h / 2, cz + along[1] * off), (0.16, h),
                                       normal, MULLION, lift=0.08))
            for k in range(1, int(h / FLOOR)):
                parts.append(kit.panel(f"{name}M{f}h{k}", (cx, k * FLOOR, cz), (span, 0.16), normal, MULLION, lift=0.08))
            continue
        bays = int(span / BAY)
        for floor in range(int(h / FLOOR)):
            y = floor * FLOOR + 1.7
            for b in range(bays):
                off = -span / 2 + (b + 0.5) * span / bays
                at = (cx + along[0] * off, y, cz + along[1] * off)
                parts.append(kit.panel(f"{name}F{f}{floor}{b}", at, (1.5, 1.7), normal, FRAME, lift=0.08))
                parts.append(kit.panel(f"{name}W{f}{floor}{b}", at, (1.3, 1.5), normal, WINDOW, lift=0.16))
    return parts


def street():
    """Trees, lamps and benches on the pavements (0.16 m high) round the lot."""
    placed = []
    pavement = 0.16
    for t in range(-50, 51, 20):
        placed += [(props.tree, (t, 62), 0), (props.tree, (t + 10, -62), 0),
                   (props.lamp_post, (62, t), -90), (props.lamp_post, (-62, t + 10), 90)]
    placed += [(props.bench, (x, z), yaw) for x, z, yaw in ((-30, 61, 180), (30, -61, 0), (61, 30, -90), (-61, -30, 90))]
    out = []
    for make, (x, z), yaw in placed:
        ob = make()
        ob.data.transform(kit.Matrix.Translation(kit.B((x, pavement, z))) @ kit.Matrix.Rotation(
            kit.math.radians(-yaw), 4, 'Z'))
        out.append(ob)
    return out


def main():
    kit.start()
    folder = os.path.join(kit.out_dir(), "world")
    os.makedirs(folder, exist_ok=True)
    parts = []
    for n, (x, z, w, d, h, kind, turned) in enumerate(BLOCKS):
        if turned:
            w, d = d, w
        name = f"Block{n}"
        parts.append(kit.box(name, (x, h / 2, z), (w, h, d), WALLS[kind]))
        parts.append(kit.box(name + "Roof", (x, h + 0.3, z), (w + 0.4, 0.6, d + 0.4), ROOF))
        parts.append(kit.box(name + "Base", (x, 0.5, z), (w + 0.1, 1.0, d + 0.1), "6b6760"))
        parts += fronts(name, x, z, w, d, h, kind)
    parts += street()
    blocks = kit.join("Blocks", parts)
    kit.assign(blocks, kit.material("City"))
    # Flat colours: the blocks stand far off, where baked shade would not show.
    kit.flat_colours([blocks])
    kit.export(os.path.join(folder, "city.glb"), [blocks])


main()
