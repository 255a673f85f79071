"""The tractor showroom's four tractors: content/models/tractors/tractorN.glb.

A farm tractor: long bonnet over the engine, a glass cab with a roof over
big rear wheels, small front wheels, an exhaust stack. The four grow in
size and the last has twin rear wheels. Nodes: Body (drawn in the prefab's
paint: bonnet, fenders, cab frame, roof), Trim (glass, chassis, grille,
lamps, steps, exhaust) and Wheels (all of them, rims in the tractors'
yellow). The showroom only turns them; they do not drive.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

# cab width and height, rear wheel radius, twin rear wheels
TRACTORS = [(1.3, 1.3, 0.85, False), (1.4, 1.4, 0.85, False), (1.5, 1.5, 0.9, False), (1.5, 1.5, 0.9, True)]
GLASS, DARK, GREY, LAMP, RIM, WHITE = "1d2a36", "2a2b2e", "55595f", "f4f1e4", "f2c21b", "ffffff"


def build(n, cab_w, cab_h, rear_r, twin, folder):
    kit.clear()
    front_r = 0.5
    rear_z, front_z = -0.9, 1.3
    # The paint: bonnet, fenders over the rear wheels, the cab's frame and roof.
    bonnet = kit.extrude("Bonnet", [(-0.2, 0.75), (1.85, 0.75), (1.85, 1.45), (1.7, 1.7), (-0.2, 1.72)], "x",
                         -0.5, 0.5)
    kit.bevel(bonnet, 0.08, 3)
    cab_y0 = 1.45
    cab = kit.box("Cab", (0, cab_y0 + cab_h / 2, rear_z + 0.2), (cab_w, cab_h, 1.4), WHITE)
    for facing in ((1, 0, 0), (-1, 0, 0), (0, 0, 1), (0, 0, -1)):
        kit.inset_faces(cab, facing, 0.08, 0.015, GLASS, within=0.8)
    kit.bevel(cab, 0.05, 2)
    glass = kit.split_glass(cab, "Glass")
    kit.slice_grid(cab, 0.35)
    roof = kit.box("Roof", (0, cab_y0 + cab_h + 0.05, rear_z + 0.2), (cab_w + 0.15, 0.12, 1.6), WHITE)
    kit.bevel(roof, 0.04, 2)
    paint = [bonnet, cab, roof]
    for side in (-1, 1):
        guard = kit.box(f"Fender{side}", (side * 1.0, rear_r * 2 + 0.08, rear_z), (0.6, 0.1, rear_r * 2 + 0.3), WHITE)
        kit.bevel(guard, 0.04, 2)
        paint.append(guard)
    body = kit.join("Body", paint)
    kit.smooth(body, 40)

    trim = [kit.box("Chassis", (0, 0.85, 0.3), (0.9, 0.45, 3.4), DARK),
            kit.box("Grille", (0, 1.2, 1.87), (0.8, 0.55, 0.05), GREY),
            kit.box("Axle", (0, rear_r, rear_z), (2.0, 0.2, 0.2), DARK),
            kit.box("FrontAxle", (0, front_r, front_z), (1.5, 0.15, 0.15), DARK),
            kit.cylinder("Exhaust", (0.35, 2.1, 1.4), 0.06, 1.0, axis="y", segments=8, colour=GREY),
            kit.cylinder("ExhaustCap", (0.35, 2.62, 1.4), 0.08, 0.06, axis="y", segments=8, colour=DARK),
            kit.box("Step", (-0.6, 0.9, rear_z + 0.9), (0.3, 0.06, 0.3), GREY),
            kit.box("Hitch", (0, 0.75, -1.9), (0.4, 0.2, 0.3), DARK)]
    for side in (-1, 1):
        trim.append(kit.box(f"Lamp{side}", (side * 0.3, 1.52, 1.86), (0.22, 0.12, 0.06), LAMP))
        trim.append(kit.box(f"RoofLamp{side}", (side * (cab_w / 2 - 0.1), cab_y0 + cab_h + 0.14, rear_z + 0.95),
                            (0.14, 0.1, 0.1), LAMP))
    for ob in trim:
        kit.bevel(ob, 0.02, 1)
    trim_ob = kit.join("Trim", trim)
    kit.smooth(trim_ob, 40)

    wheels = []
    for side in (-1, 1):
        wheels.append(kit.wheel(f"Rear{side}", (side * 1.0, rear_r, rear_z), rear_r, 0.55, side, rim=RIM, holes=8,
                                rim_share=0.55, lugs=22))
        wheels.append(kit.wheel(f"Front{side}", (side * 0.75, front_r, front_z), front_r, 0.35, side, rim=RIM,
                                holes=5, rim_share=0.55, lugs=14))
        if twin:
            wheels.append(kit.wheel(f"Twin{side}", (side * 1.6, rear_r, rear_z), rear_r, 0.45, side, rim=RIM,
                                    holes=8, rim_share=0.55, lugs=22))
    wheel_ob = kit.join("Wheels", wheels)

    kit.assign(body, kit.material("Paint", WHITE))
    kit.assign(trim_ob, kit.material("Trim", WHITE))
    kit.assign(glass, kit.material("Glass", WHITE, roughness=kit.GLASS))
    trim_ob = kit.join("Trim", [trim_ob, glass])
    kit.assign(wheel_ob, kit.material("Wheel", WHITE))
    everything = [body, trim_ob, wheel_ob]
    kit.bake_occlusion(everything, distance=1.0, strength=0.8)
    kit.export(os.path.join(folder, f"tractor{n}.glb"), everything)


def main():
    kit.start()
    folder = os.path.join(kit.out_dir(), "tractors")
    os.makedirs(folder, exist_ok=True)
    for n, t in enumerate(TRACTORS):
        build(n, *t, folder)


main()
