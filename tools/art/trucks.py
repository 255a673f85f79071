"""The truck mission's two trucks: content/models/trucks/{box,long}.glb.

Cab-over box trucks on the vehicle kit's four wheels (front axle and the
first rear axle; a second rear axle rides along in the body). Nodes, as the
cars': Cab (drawn in the prefab's paint), Body (the cargo box with its
stripe, chassis, bumpers, glass, lamps, mirrors, fuel tank, exhaust, the
second rear axle), WheelFL .. RR under Wheels, BrakeLights, ReverseLights.
Sizes follow the truck prefabs' colliders and wheel positions
(tools/levels/truck.py: 2.4 x 6 m scaled by 1 and 1.25 on the ground).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

RADIUS = 0.5  # the prefab's wheelRadius
# name: the prefab's scale of width and length
TRUCKS = {"box": 1.0, "long": 1.25}
GLASS, BLACK, GREY, LAMP = "1d2a36", "24262a", "4d5258", "f4f1e4"
WHITE = "ffffff"


def build(name, s, folder):
    kit.clear()
    w, L = 2.4 * s, 6.0 * s  # the collider's width and length
    hw, hl = w / 2, L / 2
    wx, wz = 1.1 * s, 2.2 * s  # wheel positions
    # The cab: a tall box with a raked front, over the front axle.
    cab_back = wz - 1.0
    cab = kit.extrude("Cab", [(cab_back, 0.9), (hl, 0.9), (hl, 1.9), (hl - 0.3, 3.0), (cab_back, 3.0)], "x",
                      -hw + 0.05, hw - 0.05)
    # Windows above the waist (1.9 m): a raked windscreen and the doors' glass.
    kit.cut_at_height(cab, 1.9)
    for facing in ((0, 0, 1), (1, 0, 0), (-1, 0, 0)):
        kit.inset_faces(cab, facing, 0.1, 0.02, GLASS, within=0.6, above=1.9)
    kit.bevel(cab, 0.08, 3)
    glass = kit.split_glass(cab, "Glass")
    kit.smooth(cab, 40)
    # The cargo box behind the cab: white with a dark band (the cab carries
    # the paint).
    box_front = cab_back - 0.15
    cargo = kit.box("Cargo", (0, 2.0, (box_front - hl) / 2), (w, 2.3, box_front + hl), "f2f2ee")
    kit.bevel(cargo, 0.06, 2)
    kit.slice_grid(cargo, 0.6)
    band = kit.box("Band", (0, 1.25, (box_front - hl) / 2), (w + 0.02, 0.25, box_front + hl - 0.2), "2d3f66")
    doors = kit.box("Doors", (0, 2.0, -hl - 0.01), (w - 0.3, 2.0, 0.04), "d8d8d2")
    door_line = kit.box("DoorLine", (0, 2.0, -hl - 0.03), (0.04, 2.0, 0.03), GREY)
    chassis = kit.box("Chassis", (0, 0.75, 0), (w * 0.7, 0.3, L - 0.2), BLACK)
    bumper = kit.box("Bumper", (0, 0.75, hl + 0.02), (w - 0.05, 0.35, 0.2), GREY)
    grille = kit.box("Grille", (0, 1.45, hl + 0.02), (w * 0.5, 0.55, 0.06), BLACK)
    tank = kit.cylinder("Tank", (-hw + 0.35, 0.75, 0.2 * s), 0.28, 1.2, axis="z", segments=12, colour="b8bec6")
    exhaust = kit.cylinder("Exhaust", (hw - 0.2, 2.4, cab_back - 0.08), 0.07, 2.6, axis="y", segments=8,
                           colour=GREY)
    rear_bar = kit.box("RearBar", (0, 0.55, -hl + 0.05), (w - 0.3, 0.16, 0.12), GREY)
    parts = [cargo, band, doors, door_line, chassis, bumper, grille, tank, exhaust, rear_bar]
    # Mudguards over the rear axles and skirts between the axles.
    for side in (-1, 1):
        parts.append(kit.box(f"Guard{side}", (side * wx, 1.08, -wz - 0.58 * s), (0.42, 0.08, 2.6 * s), BLACK))
        parts.append(kit.box(f"Flap{side}", (side * wx, 0.6, -wz - 1.15 * s - 0.6), (0.4, 0.6, 0.03), BLACK))
        parts.append(kit.box(f"Skirt{side}", (side * (hw - 0.08), 0.75, (wz - 0.55 - wz + 0.6) / 2 - 0.2),
                             (0.06, 0.35, 2 * wz - 1.6), GREY))
    for side in (-1, 1):
        parts.append(kit.box(f"Head{side}", (side * (hw - 0.35), 1.2, hl + 0.02), (0.42, 0.22, 0.08), LAMP))
        parts.append(kit.box(f"Mirror{side}", (side * (hw + 0.15), 2.2, hl - 0.3), (0.08, 0.4, 0.14), BLACK))
        parts.append(kit.beam(f"MirrorArm{side}", (side * (hw - 0.02), 2.3, hl - 0.3), (side * (hw + 0.14), 2.3, hl - 0.3),
                              0.04, BLACK))
        parts.append(kit.box(f"Step{side}", (side * (hw - 0.05), 0.55, hl - 0.7), (0.12, 0.08, 0.5), GREY))
        # The second rear axle, along for the look.
        parts.append(kit.wheel(f"Rear2{side}", (side * wx, RADIUS, -wz - 1.15 * s), RADIUS, 0.36, side))
    for ob in parts[2:]:
        if ob.get("colour") != "1c1c1e":
            kit.bevel(ob, 0.02, 1)
    body = kit.join("Body", parts)
    kit.smooth(body, 40)
    # The glass joins the body's node as its second material.
    kit.assign(body, kit.material("Body", WHITE))
    kit.assign(glass, kit.material("Glass", WHITE, roughness=kit.GLASS))
    body = kit.join("Body", [body, glass])
    brake = kit.lenses("BrakeLights", [(-hw + 0.3, 0.55, -hl - 0.02), (hw - 0.3, 0.55, -hl - 0.02)],
                       (0.3, 0.12, 0.06), "7a1010")
    reverse = kit.lenses("ReverseLights", [(-hw + 0.62, 0.55, -hl - 0.02), (hw - 0.62, 0.55, -hl - 0.02)],
                         (0.14, 0.1, 0.06), "d8d8d0")
    wheels = [kit.wheel(n, (x, RADIUS, z), RADIUS, 0.36, 1 if x > 0 else -1)
              for n, x, z in (("WheelFL", -wx, wz), ("WheelFR", wx, wz), ("WheelRL", -wx, -wz), ("WheelRR", wx, -wz))]
    kit.assign(cab, kit.material("Paint", WHITE))
    kit.assign(brake, kit.material("BrakeLight", WHITE))
    kit.assign(reverse, kit.material("ReverseLight", WHITE))
    for wh in wheels:
        kit.assign(wh, kit.material("Wheel", WHITE))
    everything = [cab, body, brake, reverse] + wheels
    kit.bake_occlusion(everything, distance=1.2, strength=0.7)
    for wh, (x, z) in zip(wheels, ((-wx, wz), (wx, wz), (-wx, -wz), (wx, -wz))):
        kit.place(wh, (x, RADIUS, z))
    everything.append(kit.group("Wheels", wheels))
    kit.export(os.path.join(folder, name + ".glb"), everything)


def main():
    kit.start()
    folder = os.path.join(kit.out_dir(), "trucks")
    os.makedirs(folder, exist_ok=True)
    for name, s in TRUCKS.items():
        build(name, s, folder)


main()
