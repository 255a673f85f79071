"""The six drivable cars (and the parked ones, which reuse them in other
paints): content/models/cars/NAME.glb.

Each file holds the nodes the car prefabs place:
  Body           the painted shell (drawn in the prefab's paint material)
  Trim           glass, bumpers, grille, lamps, plates, mirrors (vertex colours)
  Sign, LightBar the taxi's roof sign and the patrol car's light bar, apart
                 from the trim so a parked car of the same shape goes without
  WheelFL .. RR  tyre and rim, centred on the axle (the vehicle kit spins and
                 steers them), under an empty node Wheels that draws all four
                 in their places (a parked car's wheels)
  BrakeLights    the red rear lenses, emissive off (lit while braking)
  ReverseLights  the white rear lenses, emissive off (lit in reverse)
Sizes follow each prefab's collider and wheel positions (vehicles/CarN.json):
the model only looks, the collider stays as it is.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

WHEEL_RADIUS = 0.36  # the kit's wheelRadius: the tyre touches the ground
TYRE_WIDTH = 0.24

# Per car: overall length and width, wheelbase and track (from the prefab's
# wheelPositions), the lower body's side profile (z forward, y up) from the
# rear bottom round, the cabin's profile, and extras.
CARS = {
    "hatchback": dict(
        length=3.7, width=1.7, wheelbase=2.2, track=1.5,
        body=[(-1.85, 0.28), (1.85, 0.28), (1.86, 0.6), (1.72, 0.8), (0.8, 0.92), (-1.78, 0.95), (-1.86, 0.82)],
        cabin=[(0.85, 0.9), (0.05, 1.42), (-1.35, 1.44), (-1.8, 0.96)],
        cabin_width=1.56, pillar_z=[-0.55]),
    "saloon": dict(
        length=4.4, width=1.8, wheelbase=2.9, track=1.6,
        body=[(-2.2, 0.3), (2.2, 0.3), (2.21, 0.62), (2.05, 0.8), (0.95, 0.9), (-1.3, 0.93), (-2.12, 0.98), (-2.21, 0.8)],
        cabin=[(1.0, 0.9), (0.2, 1.44), (-0.85, 1.46), (-1.55, 0.94)],
        cabin_width=1.6, pillar_z=[-0.3], sign=True),
    "pickup": dict(
        length=4.9, width=1.9, wheelbase=3.4, track=1.7,
        body=[(-2.45, 0.4), (2.45, 0.4), (2.46, 0.8), (2.3, 1.0), (1.25, 1.1), (-2.4, 1.12), (-2.46, 1.0)],
        cabin=[(1.3, 1.08), (0.75, 1.72), (-0.5, 1.74), (-0.6, 1.08)],
        cabin_width=1.76, pillar_z=[0.1], bed=True),
    "sports": dict(
        length=4.3, width=1.9, wheelbase=2.8, track=1.7,
        body=[(-2.15, 0.22), (2.15, 0.22), (2.17, 0.5), (1.95, 0.7), (1.3, 0.86), (0.6, 0.84), (-1.7, 0.9),
              (-2.12, 0.9), (-2.17, 0.62)],
        cabin=[(0.7, 0.82), (-0.2, 1.18), (-0.9, 1.18), (-1.9, 0.88)],
        cabin_width=1.5, pillar_z=[], spoiler=True),
    "suv": dict(
        length=4.8, width=1.95, wheelbase=3.3, track=1.75,
        body=[(-2.4, 0.42), (2.4, 0.42), (2.41, 0.85), (2.28, 1.08), (1.35, 1.16), (-2.36, 1.2), (-2.41, 1.02)],
        cabin=[(1.42, 1.14), (0.7, 1.84), (-2.15, 1.86), (-2.34, 1.18)],
        cabin_width=1.84, pillar_z=[0.0, -1.2], rails=True),
    "estate": dict(
        length=4.6, width=1.85, wheelbase=3.1, track=1.65,
        body=[(-2.3, 0.3), (2.3, 0.3), (2.31, 0.62), (2.15, 0.8), (1.05, 0.9), (-2.26, 0.95), (-2.31, 0.8)],
        cabin=[(1.1, 0.9), (0.3, 1.44), (-1.95, 1.46), (-2.27, 0.96)],
        cabin_width=1.66, pillar_z=[-0.25, -1.35], lightbar=True),
}

# Flat colours of the parts (sRGB hex).
GLASS = "121a24"
BLACK = "24262a"
GREY = "3e4248"
CHROME = "c9ced6"
LAMP = "f4f1e4"
LENS_RED = "7a1010"
LENS_WHITE = "d8d8d0"
PLATE = "f2f2ea"
TYRE = "1c1c1e"
RIM = "b8bec6"
HUB = "55595f"
WHITE = "ffffff"


def lower_body(c):
    w = c["width"] / 2
    ob = kit.prism("Body", c["body"], -w, w)
    # Wheel arches, a little wider than the tyre.
    for side in (-1, 1):
        for z in (c["wheelbase"] / 2, -c["wheelbase"] / 2):
            kit.cut(ob, kit.cylinder("Arch", (side * w, WHEEL_RADIUS, z), WHEEL_RADIUS + 0.07, TYRE_WIDTH + 0.5,
                                     segments=24))
    kit.bevel(ob, 0.06, segments=2)
    return ob


def cabin(c):
    w = c["cabin_width"] / 2
    ob = kit.prism("Cabin", c["cabin"], -w, w, inset_top=0.1, top_above=c["cabin"][0][1] + 0.05)
    # Windows all round: the inner part of each side, front and rear face.
    # A raked windscreen faces more up than forward: any face leaning
    # forward at all is glass; the roof and a fastback's deck stay paint.
    for facing, within in (((1, 0, 0), 0.45), ((-1, 0, 0), 0.45), ((0, 0, 1), 0.3), ((0, 0, -1), 0.45)):
        kit.inset_faces(ob, facing, 0.07, 0.012, GLASS, within=within)
    kit.bevel(ob, 0.05, segments=2)
    parts = [ob]
    roof_y = max(y for _, y in c["cabin"])
    for i, z in enumerate(c["pillar_z"]):
        for side in (-1, 1):
            parts.append(kit.beam(f"Pillar{i}{side}", (side * (w - 0.03), c["cabin"][0][1], z),
                                  (side * (w - 0.11), roof_y - 0.04, z - 0.02), 0.09))
    return parts


def trim(c):
    """Bumpers, grille, lamps and plates on the front and rear faces."""
    L, w = c["length"] / 2, c["width"] / 2
    front_y, rear_y = c["body"][2][1], c["body"][-1][1]
    base = c["body"][0][1]
    parts = [
        kit.box("BumperF", (0, base + 0.1, L + 0.02), (c["width"] - 0.08, 0.2, 0.14), GREY),
        kit.box("BumperR", (0, base + 0.1, -L - 0.02), (c["width"] - 0.08, 0.2, 0.14), GREY),
        kit.box("Grille", (0, front_y - 0.12, L + 0.01), (c["width"] * 0.42, 0.14, 0.06), BLACK),
        kit.box("PlateF", (0, base + 0.11, L + 0.1), (0.52, 0.12, 0.03), PLATE),
        kit.box("PlateR", (0, rear_y - 0.2, -L - 0.01), (0.52, 0.12, 0.04), PLATE),
    ]
    for side in (-1, 1):
        # Under the bonnet's front edge, where the nose turns down.
        nose_z, nose_y = c["body"][2]
        parts.append(kit.box(f"Head{side}", (side * (w - 0.3), nose_y - 0.05, nose_z - 0.02), (0.4, 0.12, 0.1), LAMP))
        parts.append(kit.box(f"Mirror{side}", (side * (c["cabin_width"] / 2 + 0.07), c["cabin"][0][1] + 0.07,
                                               c["cabin"][0][0] - 0.3), (0.16, 0.1, 0.16), BLACK))
    for ob in parts:
        kit.bevel(ob, 0.02, segments=1)
    return parts


def rear_lenses(c, name, colour, inner):
    """Two lenses on the rear face: the outer (brake) or inner (reverse) pair."""
    L, w = c["length"] / 2, c["width"] / 2
    y = c["body"][-1][1] - 0.1
    x = w - (0.4 if inner else 0.2)
    size = (0.12, 0.1, 0.06) if inner else (0.26, 0.14, 0.06)
    return kit.lenses(name, [(-x, y, -L), (x, y, -L)], size, colour)


def extras(c):
    """The taxi's roof sign, the pickup's bed, the sports car's spoiler, the
    SUV's roof rails, the patrol estate's light bar: part of the trim."""
    roof_y = max(y for _, y in c["cabin"])
    L, w = c["length"] / 2, c["width"] / 2
    parts = []
    if c.get("spoiler"):
        parts.append(kit.box("Wing", (0, c["body"][-2][1] + 0.22, -L + 0.22), (c["width"] - 0.2, 0.05, 0.32), BLACK))
        for side in (-1, 1):
            parts.append(kit.box(f"WingPost{side}", (side * 0.6, c["body"][-2][1] + 0.1, -L + 0.25), (0.06, 0.2, 0.1),
                                 BLACK))
    if c.get("rails"):
        for side in (-1, 1):
            parts.append(kit.box(f"Rail{side}", (side * (c["cabin_width"] / 2 - 0.2), roof_y + 0.05, -0.7),
                                 (0.05, 0.06, 2.2), CHROME))
    if c.get("bed"):
        # The open load bed behind the cab: a dark floor inside low sides.
        z0, z1 = -L + 0.1, c["cabin"][-1][0] - 0.05
        top = c["body"][-2][1]
        parts.append(kit.box("BedFloor", (0, top + 0.005, (z0 + z1) / 2), (c["width"] - 0.24, 0.02, z1 - z0), BLACK))
    for ob in parts:
        kit.bevel(ob, 0.015, segments=2)
    return parts


def roof_piece(c):
    """The taxi's sign or the patrol car's light bar, or None."""
    roof_y = max(y for _, y in c["cabin"])
    if c.get("sign"):
        parts = [kit.box("SignBox", (0, roof_y + 0.12, -0.3), (0.6, 0.2, 0.26), "f7d417"),
                 kit.box("SignText", (0, roof_y + 0.12, -0.3), (0.5, 0.1, 0.28), BLACK)]
        name = "Sign"
    elif c.get("lightbar"):
        parts = [kit.box("BarRed", (-0.3, roof_y + 0.08, -0.35), (0.56, 0.13, 0.26), "e0262a"),
                 kit.box("BarBlue", (0.3, roof_y + 0.08, -0.35), (0.56, 0.13, 0.26), "2455e0"),
                 kit.box("BarBase", (0, roof_y + 0.02, -0.35), (1.2, 0.04, 0.3), BLACK)]
        name = "LightBar"
    else:
        return None
    for ob in parts:
        kit.bevel(ob, 0.015, segments=2)
    ob = kit.join(name, parts)
    kit.smooth(ob, 40)
    return ob


def bed_walls(c):
    """The pickup's bed sides and tailgate in the paint."""
    L, w = c["length"] / 2, c["width"] / 2
    z0, z1 = -L + 0.06, c["cabin"][-1][0] - 0.05
    top = c["body"][-2][1]
    parts = [kit.box(f"BedSide{s}", (s * (w - 0.06), top + 0.2, (z0 + z1) / 2), (0.1, 0.4, z1 - z0)) for s in (-1, 1)]
    parts.append(kit.box("Tailgate", (0, top + 0.2, z0), (c["width"] - 0.04, 0.4, 0.08)))
    parts.append(kit.box("BedFront", (0, top + 0.2, z1), (c["width"] - 0.04, 0.4, 0.08)))
    for ob in parts:
        kit.bevel(ob, 0.03, segments=2)
    return parts


def wheel(name, x, z, side):
    return kit.wheel(name, (x, WHEEL_RADIUS, z), WHEEL_RADIUS, TYRE_WIDTH, side, TYRE, RIM, HUB)


def build(name, c, folder):
    kit.clear()
    body_parts = [lower_body(c)]
    cab = cabin(c)
    body_parts += cab
    if c.get("bed"):
        body_parts += bed_walls(c)
    body = kit.join("Body", body_parts)
    glass = kit.split_glass(body, "Glass")
    kit.slice_grid(body, 0.55)
    kit.smooth(body, 40)
    kit.smooth(glass, 40)
    trim_ob = kit.join("Trim", trim(c) + extras(c))
    kit.smooth(trim_ob, 40)
    brake = rear_lenses(c, "BrakeLights", LENS_RED, inner=False)
    reverse = rear_lenses(c, "ReverseLights", LENS_WHITE, inner=True)
    x, z = c["track"] / 2, c["wheelbase"] / 2
    wheels = [wheel("WheelFL", -x, z, -1), wheel("WheelFR", x, z, 1), wheel("WheelRL", -x, -z, -1),
              wheel("WheelRR", x, -z, 1)]
    roof = roof_piece(c)
    kit.assign(body, kit.material("Paint", WHITE))
    kit.assign(trim_ob, kit.material("Trim", WHITE))
    kit.assign(glass, kit.material("Glass", WHITE, roughness=kit.GLASS))
    # The glass joins the trim's node as its second material.
    trim_ob = kit.join("Trim", [trim_ob, glass])
    kit.assign(brake, kit.material("BrakeLight", WHITE))
    kit.assign(reverse, kit.material("ReverseLight", WHITE))
    for wh in wheels:
        kit.assign(wh, kit.material("Wheel", WHITE))
    everything = [body, trim_ob, brake, reverse] + wheels
    if roof:
        kit.assign(roof, kit.material("Trim", WHITE))
        everything.append(roof)
    kit.bake_occlusion(everything, distance=1.0)
    for wh, (wx, wz) in zip(wheels, [(-x, z), (x, z), (-x, -z), (x, -z)]):
        kit.place(wh, (wx, WHEEL_RADIUS, wz))
    everything.append(kit.group("Wheels", wheels))
    kit.export(os.path.join(folder, name + ".glb"), everything)


def main():
    kit.start()
    folder = os.path.join(kit.out_dir(), "cars")
    os.makedirs(folder, exist_ok=True)
    only = sys.argv[sys.argv.index("--") + 2:] if len(sys.argv) > sys.argv.index("--") + 2 else list(CARS)
    for name in only:
        build(name, CARS[name], folder)


main()
