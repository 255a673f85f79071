"""The props of the levels' worlds, one file per world, one node per prop:

  props/city.glb      Cone, LampPost, Tree, Bollard, Bin, Bench, Hedge, SignPost
  props/markings.glb  BayFloor, BayLines, Arrow (painted on the ground)
  props/harbour.glb   Container, Crane, MooringBollard, Buoy
  props/course.glb    Barrel, TyreStack, Flag, FinishArch
  props/farm.glb      Barn, Silo, Fence, HayBale, Windmill
  props/yard.glb      Pallets, Forklift, DockShelter

Each node stands on the ground at its origin (y = 0 the ground) unless it
says otherwise; where a level scales the object that holds it (a barrel,
a container), the node is made at the unit size the scale expects.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402

WHITE = "ffffff"


def finish(name, parts, angle=35, slice_faces=True):
    """Joins a prop's parts; a big prop's flat faces are cut into pieces of
    about a tenth of its size for the occlusion bake (small ones, and round
    ones, have vertices close enough already)."""
    ob = kit.join(name, parts)
    size = max(ob.dimensions)
    if size > 2.5 and slice_faces:
        kit.slice_grid(ob, size / 10, axes=(0, 1, 2))
    kit.smooth(ob, angle)
    return ob


def bevelled(ob, width=0.02, segments=2, angle=40):
    return kit.bevel(ob, width, segments, angle)


# ---- city -----------------------------------------------------------------------

def cone():
    base = bevelled(kit.box("Base", (0, 0.025, 0), (0.55, 0.05, 0.55), "2a2a2c"), 0.02, 1)
    body = kit.cylinder("Body", (0, 0.4, 0), 0.22, 0.7, axis="y", segments=16, colour="f26b12", radius2=0.04)
    bands = [kit.cylinder(f"Band{i}", (0, y, 0), r, 0.09, axis="y", segments=16, colour="f4f4f0", radius2=r - 0.012)
             for i, (y, r) in enumerate(((0.36, 0.135), (0.56, 0.075)))]
    return finish("Cone", [base, body] + bands)


def lamp_post():
    pole = kit.cylinder("Pole", (0, 3.0, 0), 0.09, 6.0, axis="y", segments=10, colour="3a3d42", radius2=0.065)
    foot = bevelled(kit.cylinder("Foot", (0, 0.2, 0), 0.16, 0.4, axis="y", segments=10, colour="2e3034"), 0.03)
    arm = kit.beam("Arm", (0, 5.9, 0), (0, 6.15, 0.55), 0.07, "3a3d42")
    head = bevelled(kit.box("Head", (0, 6.12, 0.6), (0.34, 0.12, 0.6), "2e3034"), 0.04)
    lens = kit.box("Lens", (0, 6.05, 0.6), (0.26, 0.02, 0.5), "fff3c4")
    return finish("LampPost", [pole, foot, arm, head, lens], slice_faces=False)


def tree():
    trunk = kit.cylinder("Trunk", (0, 1.3, 0), 0.2, 2.6, axis="y", segments=8, colour="6b4a2e", radius2=0.13)
    crowns = []
    for i, (x, y, z, r, c) in enumerate(((0, 3.3, 0, 1.35, "3f7f32"), (0.7, 2.9, 0.3, 0.9, "4a8c38"),
                                         (-0.6, 3.0, -0.4, 0.95, "376f2c"), (0.1, 4.1, -0.2, 0.85, "4f9640"))):
        crowns.append(kit.sphere(f"Crown{i}", (x, y, z), r, c, subdivisions=1))
    return finish("Tree", [trunk] + crowns, angle=80, slice_faces=False)


def bollard():
    post = bevelled(kit.cylinder("Post", (0, 0.45, 0), 0.1, 0.9, axis="y", segments=12, colour="2f3237"), 0.04)
    band = kit.cylinder("Band", (0, 0.78, 0), 0.104, 0.08, axis="y", segments=12, colour="f0c419")
    return finish("Bollard", [post, band])


def bin_():
    body = bevelled(kit.cylinder("Body", (0, 0.45, 0), 0.28, 0.9, axis="y", segments=14, colour="2e6b3e"), 0.03)
    lid = bevelled(kit.cylinder("Lid", (0, 0.93, 0), 0.3, 0.06, axis="y", segments=14, colour="24562f"), 0.02)
    return finish("Bin", [body, lid])


def bench():
    parts = [bevelled(kit.box(f"Slat{i}", (0, 0.45, -0.15 + i * 0.15), (1.8, 0.05, 0.12), "9a6a3c"), 0.015, 1)
             for i in range(3)]
    parts.append(bevelled(kit.box("Back", (0, 0.75, -0.28), (1.8, 0.3, 0.05), "9a6a3c"), 0.015, 1))
    for s in (-1, 1):
        parts.append(kit.box(f"Leg{s}", (s * 0.75, 0.22, 0), (0.08, 0.45, 0.5), "3a3d42"))
    return finish("Bench", parts)


def hedge():
    """A 4 m box hedge on a low kerb."""
    kerb = bevelled(kit.box("Kerb", (0, 0.08, 0), (4.0, 0.16, 1.0), "9c9a94"), 0.03)
    body = kit.box("Leaves", (0, 0.6, 0), (3.8, 0.9, 0.8), "3d7a30")
    bevelled(body, 0.18, 3, 30)
    return finish("Hedge", [kerb, body], angle=60)


def sign_post():
    """The post under a level's number plate (the plate is drawn apart)."""
    post = kit.cylinder("Post", (0, 1.2, 0), 0.06, 2.4, axis="y", segments=8, colour="9aa0a8")
    foot = kit.cylinder("Foot", (0, 0.05, 0), 0.12, 0.1, axis="y", segments=8, colour="5d6168")
    return finish("SignPost", [post, foot])


# ---- painted markings ------------------------------------------------------------

def bay_floor():
    """A bay's floor inside its lines, 2.9 x 5.7 with rounded corners."""
    ob = kit.box("BayFloor", (0, 0.005, 0), (2.9, 0.01, 5.7), WHITE)
    return kit.bevel(ob, 0.25, 3, 80)


def arrow_shape(name, length, width, head, y=0.012, colour=WHITE):
    """A painted road arrow pointing along +z, centred on its middle."""
    shaft = kit.box(name + "Shaft", (0, y, -head / 2), (width * 0.34, 0.01, length - head), colour)
    z0 = length / 2 - head
    tip = kit.extrude(name + "Tip", [(-width / 2, z0), (width / 2, z0), (0, length / 2)], "y", y - 0.005, y + 0.005,
                      colour)
    return [shaft, tip]


def bay_lines():
    """The bay's outline (open at the way in, -z) and a road arrow along it."""
    w, d, t = 3.1, 5.8, 0.12
    parts = [kit.box("LineL", (-w / 2, 0.012, 0), (t, 0.01, d), WHITE),
             kit.box("LineR", (w / 2, 0.012, 0), (t, 0.01, d), WHITE),
             kit.box("LineEnd", (0, 0.012, d / 2), (w + t, 0.01, t), WHITE)]
    parts += arrow_shape("Arrow", 3.2, 1.3, 1.2)
    return kit.join("BayLines", parts)


def arrow():
    return kit.join("Arrow", arrow_shape("Road", 4.0, 1.4, 1.5))


# ---- harbour ----------------------------------------------------------------------

CONTAINER = (2.5, 2.6, 12.0)  # the levels' container boxes, scaled to this


def container():
    """A shipping container at unit size (the levels scale it to 2.5 x 2.6 x
    12): ribbed sides, corner posts, doors at one end. Grey: the level's
    material colour paints it."""
    sx, sy, sz = CONTAINER
    u = lambda v: (v[0] / sx, v[1] / sy, v[2] / sz)  # noqa: E731
    parts = [kit.box("Shell", (0, 0, 0), (1 - 0.04 / sx, 1 - 0.06 / sy, 1 - 0.04 / sz), "e4e4e4")]
    # Broad ribs along both long sides (thin ones shimmer at a distance),
    # and a band of rust along the bottom rail.
    for i in range(11):
        z = -5.3 + i * (10.6 / 10)
        for s in (-1, 1):
            parts.append(kit.box(f"Rib{i}{s}", u((s * 1.23, 0.05, z)), (0.06 / sx, 2.2 / sy, 0.42 / sz), "d2d2d2"))
    # Corner posts and top and bottom rails.
    for s in (-1, 1):
        for e in (-1, 1):
            parts.append(kit.box(f"Post{s}{e}", u((s * 1.2, 0, e * 5.95)), (0.12 / sx, 1.0, 0.12 / sz), "a0a0a0"))
        parts.append(kit.box(f"RailTop{s}", u((s * 1.2, 1.25, 0)), (0.12 / sx, 0.12 / sy, 1.0), "a0a0a0"))
        parts.append(kit.box(f"RailBottom{s}", u((s * 1.2, -1.25, 0)), (0.12 / sx, 0.12 / sy, 1.0), "8a6a58"))
    for e in (-1, 1):
        for y in (-1.25, 1.25):
            parts.append(kit.box(f"End{e}{y}", u((0, y, e * 5.95)), (1.0, 0.12 / sy, 0.12 / sz), "8c8c8c"))
    # Door bars at the -z end.
    for x in (-0.8, -0.3, 0.3, 0.8):
        parts.append(kit.box(f"Bar{x}", u((x, 0, -6.02)), (0.05 / sx, 2.3 / sy, 0.04 / sz), "9a9a9a"))
    return finish("Container", parts)


def crane():
    """A quay crane seen from afar, 30 m high, yellow, on four legs 12 m apart."""
    Y = "f2b51c"
    parts = []
    for x in (-6, 6):
        for z in (-5, 5):
            parts.append(kit.box(f"Leg{x}{z}", (x, 11, z), (0.9, 22, 0.9), Y))
        parts.append(kit.box(f"Sill{x}", (x, 1.0, 0), (1.2, 1.0, 11.5), "3a3d42"))
        parts.append(kit.beam(f"Brace{x}", (x, 3, -5), (x, 19, 5), 0.4, Y))
    for z in (-5, 5):
        parts.append(kit.box(f"Cross{z}", (0, 21, z), (13, 1.2, 1.2), Y))
    parts.append(kit.box("Boom", (0, 23, 12), (2.2, 1.6, 48), Y))
    parts.append(kit.box("Cab", (0, 21.2, 14), (2.4, 2.0, 2.6), "e8e8e2"))
    parts.append(kit.box("Machinery", (0, 25, -2), (6, 3.2, 8), "e8e8e2"))
    parts.append(kit.box("Trolley", (0, 21.9, 20), (2.6, 0.8, 2.4), "3a3d42"))
    parts.append(kit.box("Spreader", (0, 15, 20), (2.5, 0.5, 12), "3a3d42"))
    parts.append(kit.beam("Cable", (0, 21.5, 20), (0, 15.3, 20), 0.06, "222222"))
    for s in (-1, 1):
        parts.append(kit.beam(f"Stay{s}", (s * 0.8, 31, -2), (s * 0.8, 23.5, 30), 0.3, Y))
        parts.append(kit.beam(f"Mast{s}", (s * 0.8, 24, -6), (s * 0.8, 31, -2), 0.5, Y))
    return finish("Crane", parts)


def mooring_bollard():
    base = bevelled(kit.cylinder("Base", (0, 0.15, 0), 0.24, 0.3, axis="y", segments=14, colour="2c2e31"), 0.03)
    post = bevelled(kit.cylinder("Post", (0, 0.45, 0), 0.17, 0.35, axis="y", segments=14, colour="33363a"), 0.02)
    cap = bevelled(kit.cylinder("Cap", (0, 0.66, 0), 0.24, 0.1, axis="y", segments=14, colour="2c2e31"), 0.03)
    return finish("MooringBollard", [base, post, cap])


def buoy():
    body = kit.sphere("Float", (0, 0.3, 0), 0.55, "d8362a", scale=(1, 0.7, 1))
    band = kit.cylinder("Band", (0, 0.35, 0), 0.5, 0.12, axis="y", segments=16, colour="f2f2ee")
    mast = kit.cylinder("Mast", (0, 1.1, 0), 0.05, 1.2, axis="y", segments=6, colour="3a3d42")
    top = kit.sphere("Top", (0, 1.75, 0), 0.15, "f2c21b")
    return finish("Buoy", [body, band, mast, top], angle=80)


# ---- obstacle course -----------------------------------------------------------------

def barrel():
    """A striped drum at unit size (the course scales it to 0.9 x 1 x 0.9),
    centred on its middle; the course's striped material paints it."""
    body = kit.cylinder("Drum", (0, 0, 0), 0.47, 0.96, axis="y", segments=18, colour=WHITE)
    kit.bevel(body, 0.03, 2, 30)
    rings = [kit.cylinder(f"Ring{i}", (0, y, 0), 0.49, 0.04, axis="y", segments=18, colour="d8d8d8")
             for i, y in enumerate((-0.3, 0.3))]
    return finish("Barrel", [body] + rings)


def tyre_stack():
    parts = []
    for i in range(3):
        t = kit.cylinder(f"Tyre{i}", (0, 0.14 + i * 0.27, 0), 0.38, 0.26, axis="y", segments=16, colour="1e1e20")
        kit.bevel(t, 0.07, 2, 30)
        parts.append(t)
        parts.append(kit.cylinder(f"Hole{i}", (0, 0.14 + i * 0.27, 0), 0.2, 0.27, axis="y", segments=12,
                                  colour="0c0c0c"))
    return finish("TyreStack", parts)


def flag():
    pole = kit.cylinder("Pole", (0, 2.0, 0), 0.04, 4.0, axis="y", segments=8, colour="d8d8dc")
    cloth = kit.box("Cloth", (0, 3.5, 0.45), (0.02, 0.7, 0.9), "f07d1a")
    stripe = kit.box("Stripe", (0, 3.5, 0.45), (0.03, 0.2, 0.92), "f4f2ec")
    base = kit.cylinder("Base", (0, 0.06, 0), 0.25, 0.12, axis="y", segments=10, colour="3a3d42")
    return finish("Flag", [pole, cloth, stripe, base])


def finish_arch():
    """An inflatable-looking arch over a 12 m wide finish, 5.8 m high, its
    legs outside the finish's striped posts (6.5 m out)."""
    parts = []
    for s in (-1, 1):
        leg = kit.box(f"Leg{s}", (s * 7.5, 2.9, 0), (0.9, 5.8, 0.9), "f07d1a")
        kit.bevel(leg, 0.35, 3, 30)
        parts.append(leg)
        parts.append(kit.box(f"Foot{s}", (s * 7.5, 0.1, 0), (1.2, 0.2, 1.2), "3a3d42"))
    top = kit.box("Top", (0, 5.6, 0), (15.9, 1.0, 0.9), "f07d1a")
    kit.bevel(top, 0.35, 3, 30)
    # A chequered banner on both faces.
    banner = []
    for e in (-1, 1):
        banner.append(kit.box(f"Banner{e}", (0, 5.6, e * 0.47), (9.0, 0.7, 0.04), "f4f2ec"))
        banner += [kit.box(f"Check{e}{i}", (-4.2 + i * 0.6, 5.6 + (0.16 if i % 2 else -0.16), e * 0.5),
                           (0.6, 0.32, 0.03), "161616") for i in range(15)]
    return finish("FinishArch", parts + [top] + banner, angle=50, slice_faces=False)


# ---- farm -----------------------------------------------------------------------------

def barn():
    """A red barn, 10 x 7 x 14 m, with white trim and big doors on +z."""
    R, W = "a8322a", "efeae0"
    walls = kit.box("Walls", (0, 2.1, 0), (10, 4.2, 14), R)
    roof = kit.extrude("Roof", [(-5.5, 4.1), (5.5, 4.1), (0, 7.2)], "z", -7.3, 7.3, "4a4d52")
    gables = [kit.extrude(f"Gable{e}", [(-5, 4.2), (5, 4.2), (0, 6.9)], "z", e * 7 - 0.01, e * 7 + 0.01, R)
              for e in (-1, 1)]
    parts = [walls, roof] + gables
    parts.append(kit.box("Door", (0, 1.8, 7.02), (4.2, 3.6, 0.06), "8c2620"))
    parts.append(kit.beam("DoorX1", (-2.0, 0.1, 7.06), (2.0, 3.5, 7.06), 0.18, W))
    parts.append(kit.beam("DoorX2", (2.0, 0.1, 7.06), (-2.0, 3.5, 7.06), 0.18, W))
    parts.append(kit.box("DoorFrame", (0, 3.65, 7.06), (4.4, 0.2, 0.08), W))
    for s in (-1, 1):
        parts.append(kit.box(f"DoorSide{s}", (s * 2.15, 1.8, 7.06), (0.2, 3.6, 0.08), W))
        parts.append(kit.box(f"Corner{s}", (s * 5.0, 2.1, 7.0), (0.25, 4.2, 0.25), W))
        parts.append(kit.box(f"CornerB{s}", (s * 5.0, 2.1, -7.0), (0.25, 4.2, 0.25), W))
    parts.append(kit.box("Loft", (0, 5.2, 7.02), (1.4, 1.2, 0.06), "2a2a2c"))
    return finish("Barn", parts, angle=30)


def silo():
    body = kit.cylinder("Body", (0, 5, 0), 2.0, 10, axis="y", segments=20, colour="c9ced3")
    dome = kit.sphere("Dome", (0, 10, 0), 2.0, "9aa3ad", scale=(1, 0.5, 1))
    rings = [kit.cylinder(f"Ring{i}", (0, 1 + i * 2.2, 0), 2.04, 0.12, axis="y", segments=20, colour="9aa3ad")
             for i in range(5)]
    return finish("Silo", [body, dome] + rings, angle=50, slice_faces=False)


def fence():
    """A 4 m section of post-and-rail fence."""
    parts = [kit.box(f"Post{s}", (s * 2.0, 0.6, 0), (0.14, 1.2, 0.14), "7a5232") for s in (-1, 1)]
    for i, y in enumerate((0.45, 0.9)):
        parts.append(kit.box(f"Rail{i}", (0, y, 0), (4.1, 0.12, 0.06), "93663f"))
    return finish("Fence", parts)


def hay_bale():
    bale = kit.cylinder("Bale", (0, 0.6, 0), 0.6, 1.2, axis="x", segments=16, colour="d9b65c")
    kit.bevel(bale, 0.12, 2, 30)
    return finish("HayBale", [bale], angle=50)


def windmill():
    tower = kit.cylinder("Tower", (0, 5, 0), 0.5, 10, axis="y", segments=10, colour="e8e6e0", radius2=0.3)
    hub = kit.cylinder("Hub", (0, 10, 0.4), 0.3, 0.6, axis="z", segments=10, colour="c8c8c8")
    parts = [tower, hub]
    for k in range(3):
        a = 2 * math.pi * k / 3
        tip = (math.sin(a) * 4.0, 10 + math.cos(a) * 4.0, 0.6)
        parts.append(kit.beam(f"Blade{k}", (0, 10, 0.6), tip, 0.25, "f2f2ee", depth=0.08))
    return finish("Windmill", parts)


# ---- truck yard ------------------------------------------------------------------------

def pallets():
    parts = []
    for i in range(3):
        y = 0.07 + i * 0.15
        parts.append(kit.box(f"Deck{i}", (0, y, 0), (1.2, 0.04, 1.0), "a8784a"))
        for x in (-0.5, 0, 0.5):
            parts.append(kit.box(f"Block{i}{x}", (x, y - 0.05, 0), (0.12, 0.08, 1.0), "8b5e37"))
    parts.append(kit.box("Load", (0, 0.8, 0), (1.1, 0.6, 0.9), "c9a66b"))
    parts.append(kit.box("Wrap", (0, 0.8, 0), (1.12, 0.1, 0.92), "e6e2d6"))
    return finish("Pallets", parts)


def forklift():
    Y = "f2b51c"
    parts = [bevelled(kit.box("Body", (0, 0.7, 0), (1.1, 0.8, 1.8), Y), 0.08, 2),
             kit.box("Seat", (0, 1.2, -0.2), (0.5, 0.3, 0.5), "2a2a2c"),
             bevelled(kit.box("Counter", (0, 0.7, -0.95), (1.1, 0.9, 0.4), "3a3d42"), 0.08, 2)]
    for s in (-1, 1):
        parts.append(kit.beam(f"Cage{s}", (s * 0.5, 1.1, 0.5), (s * 0.5, 2.2, 0.3), 0.06, "2a2a2c"))
        parts.append(kit.beam(f"CageB{s}", (s * 0.5, 1.1, -0.6), (s * 0.5, 2.2, -0.6), 0.06, "2a2a2c"))
        parts.append(kit.box(f"Mast{s}", (s * 0.35, 1.3, 1.0), (0.1, 2.6, 0.12), "3a3d42"))
        parts.append(kit.box(f"Fork{s}", (s * 0.3, 0.1, 1.5), (0.12, 0.05, 1.0), "3a3d42"))
        for z in (0.6, -0.6):
            w = kit.cylinder(f"Wheel{s}{z}", (s * 0.5, 0.28, z), 0.28, 0.22, axis="x", segments=12, colour="1e1e20")
            parts.append(w)
    parts.append(kit.box("Roof", (0, 2.2, -0.15), (1.1, 0.06, 1.3), "2a2a2c"))
    return finish("Forklift", parts)


def dock_shelter():
    """The frame round a loading door, 4 m wide, 4.5 m high (against a wall)."""
    parts = [kit.box("Door", (0, 2.0, 0), (3.2, 3.8, 0.08), "7d8792")]
    for i in range(8):
        parts.append(kit.box(f"Slat{i}", (0, 0.3 + i * 0.48, 0.05), (3.2, 0.04, 0.04), "6a737c"))
    for s in (-1, 1):
        parts.append(kit.box(f"Pad{s}", (s * 1.85, 2.2, 0.2), (0.5, 4.4, 0.5), "2a2a2c"))
    parts.append(kit.box("PadTop", (0, 4.25, 0.2), (4.2, 0.5, 0.5), "2a2a2c"))
    parts.append(kit.box("Stripe", (0, 0.3, 0.3), (4.2, 0.3, 0.1), "f2c21b"))
    return finish("DockShelter", parts)


FAMILIES = {
    "city": [cone, lamp_post, tree, bollard, bin_, bench, hedge, sign_post],
    "markings": [bay_floor, bay_lines, arrow],
    "harbour": [container, crane, mooring_bollard, buoy],
    "course": [barrel, tyre_stack, flag, finish_arch],
    "farm": [barn, silo, fence, hay_bale, windmill],
    "yard": [pallets, forklift, dock_shelter],
}
# Painted markings carry no occlusion: flat colours only.
FLAT = {"markings"}


def main():
    kit.start()
    folder = os.path.join(kit.out_dir(), "props")
    os.makedirs(folder, exist_ok=True)
    args = sys.argv[sys.argv.index("--") + 2:]
    for family, makers in FAMILIES.items():
        if args and family not in args:
            continue
        kit.clear()
        nodes = [make() for make in makers]
        mat = kit.material("Prop" + family.capitalize(), WHITE)
        for ob in nodes:
            kit.assign(ob, mat)
        if family in FLAT:
            kit.flat_colours(nodes)
        else:
            # Each prop on its own over the ground, so neighbours in the file
            # (all at the origin) do not shade each other.
            for ob in nodes:
                others = [o for o in nodes if o is not ob]
                for o in others:
                    o.hide_render = True
                kit.bake_occlusion([ob], distance=1.0)
                for o in others:
                    o.hide_render = False
        kit.export(os.path.join(folder, family + ".glb"), nodes)


if __name__ == "__main__":
    main()
