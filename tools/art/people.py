"""The barrier attendant and the walkers: content/models/people.glb.

A low-poly figure in separate limbs, so an animation clip can swing them:
for each outfit (Attendant, WalkerA, WalkerB) the nodes OUTFITTorso,
OUTFITHead, OUTFITArmL, OUTFITArmR, OUTFITLegL and OUTFITLegR, plus the
attendant's Ticket. Each limb's origin is its joint, so a renderer on the
joint's object turns it there:
  Torso  origin at the hips (0.95 m above the feet), shoulders 0.55 up
  Head   origin at the neck, on top of the torso
  ArmL/R origin at the shoulder (0.23 m out), hanging 0.62 m down
  LegL/R origin at the hip joint (0.1 m out), down to the sole 0.95 m below
The figure faces +z.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

SKIN = "e0ac84"
OUTFITS = {
    # top, trousers, shoes, hair, cap (or None)
    "Attendant": ("27406e", "23262e", "141416", "3a2a1e", "27406e"),
    "WalkerA": ("c8402e", "355a8a", "e8e8e8", "5a3a22", None),
    "WalkerB": ("3f8a4a", "6a6e75", "3a2a20", "1e1a18", None),
}


def torso(name, top, trousers):
    chest = kit.box(name + "Chest", (0, 0.33, 0), (0.42, 0.46, 0.24), top)
    kit.bevel(chest, 0.07, 2, 30)
    hips = kit.box(name + "Hips", (0, 0.04, 0), (0.38, 0.18, 0.22), trousers)
    kit.bevel(hips, 0.05, 2, 30)
    neck = kit.cylinder(name + "Neck", (0, 0.58, 0), 0.06, 0.08, axis="y", segments=8, colour=SKIN)
    return kit.join(name, [chest, hips, neck])


def head(name, hair, cap):
    skull = kit.sphere(name + "Skull", (0, 0.17, 0), 0.13, SKIN, scale=(0.95, 1.1, 1.0))
    parts = [skull]
    if cap:
        parts.append(kit.cylinder(name + "Cap", (0, 0.28, 0), 0.135, 0.1, axis="y", segments=14, colour=cap))
        parts.append(kit.box(name + "Peak", (0, 0.24, 0.13), (0.2, 0.02, 0.12), cap))
    else:
        parts.append(kit.sphere(name + "Hair", (0, 0.22, -0.02), 0.135, hair, scale=(1.0, 0.75, 1.0)))
    for s in (-1, 1):
        parts.append(kit.sphere(name + f"Eye{s}", (s * 0.045, 0.19, 0.118), 0.018, "1a1a1a", subdivisions=1))
    ob = kit.join(name, parts)
    kit.smooth(ob, 80)
    return ob


def arm(name, top, side):
    upper = kit.box(name + "Sleeve", (side * 0.02, -0.2, 0), (0.11, 0.42, 0.12), top)
    kit.bevel(upper, 0.04, 2, 30)
    fore = kit.box(name + "Fore", (side * 0.02, -0.48, 0), (0.09, 0.18, 0.1), SKIN)
    kit.bevel(fore, 0.03, 1, 30)
    hand = kit.sphere(name + "Hand", (side * 0.02, -0.6, 0), 0.055, SKIN, subdivisions=1)
    return kit.join(name, [upper, fore, hand])


def leg(name, trousers, shoes):
    thigh = kit.box(name + "Leg", (0, -0.43, 0), (0.15, 0.84, 0.16), trousers)
    kit.bevel(thigh, 0.05, 2, 30)
    shoe = kit.box(name + "Shoe", (0, -0.9, 0.04), (0.13, 0.1, 0.26), shoes)
    kit.bevel(shoe, 0.04, 2, 30)
    return kit.join(name, [thigh, shoe])


def ticket():
    card = kit.box("Ticket", (0, 0, 0), (0.02, 0.1, 0.16), "f4f1e4")
    stripe = kit.box("TicketStripe", (0, 0.03, 0), (0.025, 0.02, 0.16), "d0302a")
    return kit.join("Ticket", [card, stripe])


def main():
    kit.start()
    folder = kit.out_dir()
    nodes = []
    for outfit, (top, trousers, shoes, hair, cap) in OUTFITS.items():
        nodes += [torso(outfit + "Torso", top, trousers), head(outfit + "Head", hair, cap),
                  arm(outfit + "ArmL", top, -1), arm(outfit + "ArmR", top, 1),
                  leg(outfit + "LegL", trousers, shoes), leg(outfit + "LegR", trousers, shoes)]
    nodes.append(ticket())
    mat = kit.material("People", "ffffff")
    for ob in nodes:
        kit.assign(ob, mat)
        if not ob.name.endswith("Head"):
            kit.smooth(ob, 40)
    # Limbs are small and apart: a short reach keeps the occlusion to creases.
    for ob in nodes:
        others = [o for o in nodes if o is not ob]
        for o in others:
            o.hide_render = True
        kit.bake_occlusion([ob], distance=0.15, ground=False, strength=0.6)
        for o in others:
            o.hide_render = False
    kit.export(os.path.join(folder, "people.glb"), nodes)


main()
