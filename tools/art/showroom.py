"""The menus' garage: content/models/showroom.glb.

  Stage    the turntable a car is shown on: a 6.5 m disc with a bevelled
           rim on a dark plinth, its top at 0.05 m (where the car stands)
  Room     the garage round it: panelled walls, a roller door behind the
           stage, tool cabinets, a tyre rack, a workbench (no ceiling: the
           sun lights the stage)
  Lamps    light bars along the tops of the walls and the stage's ring of
           lights
           (emissive: they light up as lamps where the renderer draws it)
The stage is at the origin, the camera looks along +z from about 8 m
before it; the room spans 24 x 20 m and 7 m high.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

WALL, PANEL, FLOOR_EDGE, RED, DARK, STEEL = "5d6470", "4f5661", "30343b", "b8322b", "2a2c31", "9aa1aa"


def stage():
    plinth = kit.cylinder("Plinth", (0, 0.02, 0), 3.45, 0.04, axis="y", segments=48, colour=DARK)
    disc = kit.cylinder("Disc", (0, 0.035, 0), 3.25, 0.03, axis="y", segments=48, colour="3b4049")
    kit.bevel(disc, 0.012, 2, 30)
    ring = kit.cylinder("Ring", (0, 0.045, 0), 3.3, 0.012, axis="y", segments=48, colour=STEEL)
    centre = kit.cylinder("Centre", (0, 0.052, 0), 1.0, 0.006, axis="y", segments=32, colour="454b55")
    return kit.join("Stage", [plinth, disc, ring, centre])


def room():
    parts = []
    W, D, H = 12.0, 11.0, 7.0  # half width, depth behind the stage, height
    back = kit.box("Back", (0, H / 2, D), (2 * W, H, 0.3), WALL)
    parts.append(back)
    for side in (-1, 1):
        parts.append(kit.box(f"Side{side}", (side * W, H / 2, 0), (0.3, H, 2 * D), WALL))
    # Wall panels and a skirting.
    for k in range(-5, 6):
        if abs(k) > 1:
            parts.append(kit.box(f"Panel{k}", (k * 2.1, 3.2, D - 0.18), (1.9, 4.4, 0.06), PANEL))
    for side in (-1, 1):
        for k in range(-4, 5):
            parts.append(kit.box(f"SidePanel{side}{k}", (side * (W - 0.18), 3.2, k * 2.4), (0.06, 4.4, 2.2), PANEL))
        parts.append(kit.box(f"Skirt{side}", (side * (W - 0.17), 0.15, 0), (0.05, 0.3, 2 * D), FLOOR_EDGE))
    parts.append(kit.box("SkirtBack", (0, 0.15, D - 0.17), (2 * W, 0.3, 0.05), FLOOR_EDGE))
    # A roller door behind the stage, in a yellow and black frame.
    parts.append(kit.box("Door", (0, 2.4, D - 0.2), (5.6, 4.6, 0.05), "8d949e"))
    for i in range(12):
        parts.append(kit.box(f"Slat{i}", (0, 0.3 + i * 0.38, D - 0.24), (5.6, 0.04, 0.04), "737a84"))
    for side in (-1, 1):
        parts.append(kit.box(f"DoorPost{side}", (side * 2.95, 2.45, D - 0.22), (0.3, 4.9, 0.12), "f2c21b"))
    parts.append(kit.box("DoorHead", (0, 4.95, D - 0.22), (6.2, 0.3, 0.12), "f2c21b"))
    # Tool cabinets, a workbench, a tyre rack.
    for i, x in enumerate((-9.5, -8.3)):
        parts.append(kit.box(f"Cabinet{i}", (x, 0.55, D - 0.8), (1.1, 1.1, 0.6), RED))
        for j in range(4):
            parts.append(kit.box(f"Drawer{i}{j}", (x, 0.25 + j * 0.24, D - 1.11), (0.95, 0.02, 0.02), DARK))
    parts.append(kit.box("Bench", (8.5, 0.9, D - 0.8), (3.0, 0.08, 0.8), "8b5e37"))
    for x in (7.2, 9.8):
        parts.append(kit.box(f"BenchLeg{x}", (x, 0.45, D - 0.8), (0.08, 0.9, 0.7), DARK))
    parts.append(kit.box("Board", (8.5, 2.2, D - 0.25), (3.0, 1.4, 0.05), "7a7f87"))
    for k in range(4):
        t = kit.cylinder(f"Rack{k}", (-W + 0.8, 0.36 + k * 0.0, -2 + k * 0.75), 0.36, 0.24, axis="x", segments=16,
                         colour="1c1c1e")
        parts.append(t)
    parts.append(kit.box("RackBar", (-W + 0.8, 0.75, -0.9), (0.1, 0.05, 3.4), STEEL))
    for ob in parts:
        if ob.name.startswith(("Cabinet", "Bench", "Door")):
            kit.bevel(ob, 0.015, 1)
    ob = kit.join("Room", parts)
    kit.slice_grid(ob, 2.5, axes=(0, 1, 2))
    kit.smooth(ob, 40)
    return ob


def lamps():
    parts = []
    for k in range(-4, 5):
        parts.append(kit.box(f"Back{k}", (k * 2.6, 5.9, 10.75), (1.6, 0.12, 0.12), "fffaf0"))
    for side in (-1, 1):
        for k in range(-3, 4):
            parts.append(kit.box(f"Side{side}{k}", (side * 11.75, 5.9, k * 2.8), (0.12, 0.12, 1.6), "fffaf0"))
    for k in range(24):
        a = 2 * math.pi * k / 24
        parts.append(kit.box(f"Ring{k}", (3.38 * math.sin(a), 0.03, 3.38 * math.cos(a)), (0.18, 0.02, 0.18),
                             "fff6dc"))
    return kit.join("Lamps", parts)


def main():
    kit.start()
    folder = kit.out_dir()
    st, rm, lp = stage(), room(), lamps()
    kit.assign(st, kit.material("Stage", "ffffff", roughness=0.3, metallic=0.2))
    kit.assign(rm, kit.material("Garage", "ffffff"))
    kit.assign(lp, kit.material("Lamp", "ffffff", roughness=0.5, emissive="fff3d6"))
    kit.bake_occlusion([st, rm], distance=1.5, strength=0.9)
    kit.flat_colours([lp])
    kit.export(os.path.join(folder, "showroom.glb"), [st, rm, lp])


main()
