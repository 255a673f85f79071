"""The parking levels of game modes 1 and 2 and the parked-car groups they
share.

A level is a list of pieces in the level object's frame (the level objects
all sit at the scene origin; only the played one is switched on), a start
marker "PlayerPos", a bay and a time limit. Levels 0..19 of each mode are
built from a handful of layouts with their own numbers, so every level is a
different drive. The parked-car groups stand along the edges of the lot;
each level must leave the area of the group it shows free, which build()
checks.
"""
import math

import pieces as P
from scenegen import boxes_overlap

# The playing area every level keeps inside, and the edge rows of the groups.
LOT_HALF = 38.0

# Which parked-car group a level shows (the level play manager's table).
def group_of(level):
    if level < 5:
        return 4
    if level == 5:
        return 0
    if level in (6, 7):
        return 3
    if level == 9:
        return 1
    if level <= 12:
        return 2
    if level <= 18:
        return 0
    if level == 19:
        return 4
    return None


PAINTS = ["PaintBlue", "PaintYellow", "PaintGreen", "PaintWhite", "PaintBlack", "PaintSilver", "PaintOrange", "PaintRed"]


def groups():
    """The five parked-car groups: (name, [(x, z, yaw)])."""
    rows = {
        0: [(x, 44.5, 180) for x in range(-30, 31, 6)],
        1: [(-44.5, z, 90) for z in range(-27, 28, 6)],
        2: [(44.5, z, -90) for z in range(-27, 28, 6)],
        3: [(x, -46.0, 0) for x in range(-27, 28, 6)],
        4: [(-44.5, -40, 90), (-44.5, -34, 90), (44.5, 40, -90), (44.5, 34, -90), (-36, 45, 180), (-30, 45, 180),
            (36, -46, 0), (30, -46, 0)],
    }
    return rows


class Level:
    def __init__(self, number, seconds, start, bay, min_dist=1.2, name=None):
        self.number = number
        self.seconds = seconds
        self.start = start  # (x, y, z, yaw)
        self.bay = bay      # (x, y, z, yaw)
        self.min_dist = min_dist
        self.pieces = []
        self.title = name or ""
        # The autopilot's way to the bay (a RouteHint; the game ignores it):
        # ground points (x, z) ending at the bay's centre, the index of the
        # point from which the car backs, and the free way before the bay.
        self.route = []
        self.reverse_from = -1
        self.shuttle_room = 5.0

    def set_route(self, points, reverse_from=-1, shuttle_room=5.0):
        bx, _, bz, _ = self.bay
        self.route = [(float(x), float(z)) for x, z in points] + [(float(bx), float(bz))]
        self.reverse_from = reverse_from
        self.shuttle_room = shuttle_room

    def add(self, piece):
        self.pieces.append(piece)

    def footprints(self):
        fps = []
        for _, f in self.pieces:
            fps.extend(f)
        return fps


# ---- layouts ----------------------------------------------------------------

def lane(level, x0, x1, z0, z1, gap, step=5.0, prefix="Cone"):
    """Two lines of cones from z0 to z1 around the centre line x0..x1."""
    n = max(2, int(abs(z1 - z0) / step) + 1)
    for i in range(n):
        t = i / (n - 1)
        z = z0 + (z1 - z0) * t
        x = x0 + (x1 - x0) * t
        level.add(P.cone(f"{prefix}L{i}", x - gap / 2, z))
        level.add(P.cone(f"{prefix}R{i}", x + gap / 2, z))


def straight(n, gap, bay_x, seconds):
    lv = Level(n, seconds, (0, 0, -30, 0), (bay_x, 0, 26, 0), name="Straight in")
    lane(lv, 0, bay_x, -22, 18, gap)
    lv.add(P.wall("BackWall", bay_x, 31, 8, 0.6))
    lv.set_route([(0, -22), (bay_x, 18)])
    return lv


def slalom(n, count, offset, seconds, mirror=1):
    lv = Level(n, seconds, (0, 0, -32, 0), (0, 0, 30, 0), name="Slalom")
    for i in range(count):
        z = -20 + i * (42.0 / max(1, count - 1)) if count > 1 else 0
        x = offset * (1 if i % 2 == 0 else -1) * mirror
        lv.add(P.cone(f"Gate{i}A", x, z))
        lv.add(P.barrier(f"Gate{i}", x + 3.2 * (1 if x > 0 else -1), z, 5.0))
    lv.add(P.wall("BackWall", 0, 35, 8, 0.6))
    lv.set_route([(0, -24), (0, 22)])
    return lv


def l_turn(n, side, seconds, width=7.0):
    """Up a walled lane, then a right (side=1) or left (side=-1) turn into a
    bay facing along the new direction. Laid out for a right turn and
    mirrored for a left one."""
    half = width / 2
    t = 0.6  # wall thickness
    lx, tz, end = -22.0, 22.0, 31.0  # the lane's centre x, the turn's centre z, the far end x
    lv = Level(n, seconds, (side * lx, 0, -30, 0), (side * 26, 0, tz, 90 * side), name="Corner")

    def span(name, x0, x1, z0, z1):
        x0, x1 = side * x0, side * x1
        lv.add(P.wall(name, (x0 + x1) / 2, (z0 + z1) / 2, abs(x1 - x0) or t, abs(z1 - z0) or t))

    outer_x, inner_x = lx - half - t / 2, lx + half + t / 2
    north_z, south_z = tz + half + t / 2, tz - half - t / 2
    span("LegOuter", outer_x, outer_x, -34, north_z)
    span("LegInner", inner_x, inner_x, -28, south_z)
    span("TurnOuter", outer_x, end, north_z, north_z)
    span("TurnInner", inner_x, end, south_z, south_z)
    span("EndWall", end, end, south_z, north_z)
    # Up the lane's middle and round the corner on a 5 m arc.
    turn = [(lx, 17), (lx + 0.67, 19.5), (lx + 2.5, 21.33), (lx + 5, tz), (14, tz)]
    lv.set_route([(side * x, z) for x, z in turn])
    return lv


def parallel(n, gap, seconds, side=1):
    """Parallel parking between two cars along a kerb."""
    kx = side * 6.0
    lv = Level(n, seconds, (-side * 2, 0, -30, 0), (side * 4.2, 0, 14, 0), min_dist=1.0, name="Parallel")
    lv.add(P.kerb("Kerb", kx + side * 1.4, 5, 0.5, 50))
    lv.add(P.parked_car("FrontCar", side * 4.2, 14 + gap / 2 + 2.3, 0, "PaintYellow"))
    lv.add(P.parked_car("RearCar", side * 4.2, 14 - gap / 2 - 2.3, 0, "PaintGreen"))
    lv.add(P.parked_car("EarlyCar", side * 4.2, -4, 0, "PaintWhite"))
    for i, z in enumerate(range(-24, 27, 8)):
        lv.add(P.cone(f"Edge{i}", -side * 6, z))
    # Past the gap beside the parked cars, then backwards into it.
    front = 14 + gap / 2 + 2.3
    lv.set_route([(side * 1.6, -15), (side * 1.6, front + 0.5), (side * 2.6, 17.5), (side * 3.8, 15.2)],
                 reverse_from=1, shuttle_room=max(0.5, gap / 2 - 2.6))
    return lv


def garage(n, entry, seconds, reverse=False, x=8.0):
    """A box of walls with the bay inside, open toward the start. Backing in
    (reverse) means the bay faces the way the car came from."""
    yaw = 180 if reverse else 0
    lv = Level(n, seconds, (-x, 0, -30, 0), (x, 0, 24, yaw), min_dist=1.0 if reverse else 1.2,
               name="Garage" if not reverse else "Back in")
    half = entry / 2
    lv.add(P.wall("Back", x, 28.5, 8, 0.6, h=2.5, material="LotBrick"))
    lv.add(P.wall("Left", x - 3.9, 24, 0.6, 9.6, h=2.5, material="LotBrick"))
    lv.add(P.wall("Right", x + 3.9, 24, 0.6, 9.6, h=2.5, material="LotBrick"))
    lv.add(P.wall("FrontL", x - 3.9 + (3.9 - half) / 2, 19.5, 3.9 - half, 0.6, h=2.5, material="LotBrick"))
    lv.add(P.wall("FrontR", x + 3.9 - (3.9 - half) / 2, 19.5, 3.9 - half, 0.6, h=2.5, material="LotBrick"))
    lv.add(P.barrier("Median", 0, 0, 10, yaw=90))
    if reverse:
        # Up the start side, round the median's end, down the bay's side,
        # then backwards up into the box.
        lv.set_route([(-x, -20), (-x, 8), (-0.707 * x, 13.66), (0, 16), (0.707 * x, 13.66), (x, 8), (x, -6),
                      (x, 6), (x, 16)], reverse_from=6)
    else:
        lv.set_route([(-x, -24), (-0.4 * x, -14), (x, -6), (x, 14)])
    return lv


def ramp_deck(n, height, seconds, x=0.0):
    slope = height / math.sin(math.radians(9))
    ground = slope * math.cos(math.radians(9))
    z0 = -12
    deck_d = 18
    lv = Level(n, seconds, (x, 0, -32, 0), (x, height, z0 + ground + deck_d - 5.5, 0), name="Up the ramp")
    lv.add(P.ramp("Ramp", x, z0 + ground / 2, slope, 5.0, height))
    lv.add(P.platform("Deck", x, z0 + ground + deck_d / 2, 12, deck_d, height))
    lv.add(P.wall("DeckWall", x, z0 + ground + deck_d - 0.3, 12, 0.6, h=1.2 + height))
    lane(lv, x, x, -26, z0 - 2, 6.0, step=6, prefix="Lead")
    lv.set_route([(x, -24), (x, z0 + ground)])
    return lv


def u_turn(n, seconds, side=1):
    lv = Level(n, seconds, (-side * 8, 0, -30, 0), (side * 8, 0, -22, 180), name="U-turn")
    lv.add(P.wall("Spine", 0, -5, 1.0, 50, h=1.2, material="LotBarrier"))
    lv.add(P.wall("OuterL", -side * 16, -2, 0.6, 64))
    lv.add(P.wall("OuterR", side * 16, -2, 0.6, 64))
    lv.add(P.wall("Top", 0, 31, 32.6, 0.6))
    lv.add(P.cone("TurnCone", 0, 24))
    # Round the spine's end on an 8 m arc, outside the cone.
    lv.set_route([(-side * 8, -20), (-side * 8, 20), (-side * 5.66, 25.66), (0, 28), (side * 5.66, 25.66),
                  (side * 8, 20), (side * 8, 0)])
    return lv


def gates(n, count, gap, seconds, mirror=1):
    lv = Level(n, seconds, (0, 0, -33, 0), (0, 0, 30, 0), name="Gates")
    for i in range(count):
        z = -22 + i * (44.0 / count)
        off = (8 if i % 2 == 0 else -8) * mirror
        left_w = (off - gap / 2) + 20
        right_w = 20 - (off + gap / 2)
        lv.add(P.barrier(f"Gate{i}L", -20 + left_w / 2, z, left_w, material="LotHazard"))
        lv.add(P.barrier(f"Gate{i}R", 20 - right_w / 2, z, right_w, material="LotHazard"))
    lv.add(P.wall("BackWall", 0, 35, 8, 0.6))
    lv.add(P.wall("SideL", -20.3, 0, 0.6, 70))
    lv.add(P.wall("SideR", 20.3, 0, 0.6, 70))
    # Straight through each gap.
    d = min(2.5, 44.0 / count / 4)
    way = [(0, -28)]
    for i in range(count):
        z = -22 + i * (44.0 / count)
        off = (8 if i % 2 == 0 else -8) * mirror
        way += [(off, z - d), (off, z + d)]
    lv.set_route(way + [(0, 22)])
    return lv


def zigzag(n, width, seconds, mirror=1):
    lv = Level(n, seconds, (-16 * mirror, 0, -30, 0), (16 * mirror, 0, 28, 0), name="Zigzag")
    for i, z in enumerate((-14, 2, 18)):
        open_right = (i % 2 == 0) == (mirror > 0)
        w = 36 - width
        x = -18 + w / 2 if open_right else 18 - w / 2
        lv.add(P.wall(f"Zig{i}", x, z, w, 0.8, material="LotBarrier"))
    lv.add(P.wall("SideL", -18.4, 0, 0.6, 64))
    lv.add(P.wall("SideR", 18.4, 0, 0.6, 64))
    way = [(-16 * mirror, -24)]
    for i, z in enumerate((-14, 2, 18)):
        open_right = (i % 2 == 0) == (mirror > 0)
        ox = (18 - width / 2 - 0.5) * (1 if open_right else -1)
        way += [(ox, z - 4), (ox, z + 3)]
    lv.set_route(way)
    return lv


def angled_row(n, seconds, slot, mirror=1):
    """A row of angled bays, the free one between parked cars."""
    lv = Level(n, seconds, (-20 * mirror, 0, -28, 0), (0, 0, 0, 0), min_dist=1.0, name="Angled row")
    yaw = 45 * mirror
    for i in range(5):
        x = (-12 + i * 6) * mirror
        if i == slot:
            lv.bay = (x, 0, 14, yaw)
            continue
        lv.add(P.parked_car(f"Row{i}", x, 14, yaw, PAINTS[i]))
    lv.add(P.wall("RowBack", 0, 20, 34, 0.6))
    lv.add(P.tree("Tree", 20 * mirror, -10))
    # In along the bay's axis, between its neighbours.
    bx, _, bz, byaw = lv.bay
    fx, fz = math.sin(math.radians(byaw)), math.cos(math.radians(byaw))
    lv.set_route([(-20 * mirror, -18), (bx - 10 * fx, bz - 10 * fz), (bx - 5 * fx, bz - 5 * fz)], shuttle_room=4.0)
    return lv


MODE1 = [
    lambda n: straight(n, 7.0, 0, 60),
    lambda n: slalom(n, 4, 6, 70),
    lambda n: l_turn(n, 1, 70),
    lambda n: parallel(n, 8.0, 80),
    lambda n: garage(n, 4.4, 70),
    lambda n: ramp_deck(n, 1.5, 75),
    lambda n: u_turn(n, 80),
    lambda n: gates(n, 4, 6.5, 75),
    lambda n: zigzag(n, 9, 80),
    lambda n: angled_row(n, 70, 2),
    lambda n: garage(n, 4.0, 80, reverse=True),
    lambda n: l_turn(n, -1, 60, width=6.0),
    lambda n: slalom(n, 6, 7, 70, mirror=-1),
    lambda n: parallel(n, 7.0, 75, side=-1),
    lambda n: gates(n, 5, 5.5, 70, mirror=-1),
    lambda n: ramp_deck(n, 2.2, 70, x=-6),
    lambda n: zigzag(n, 7.5, 70, mirror=-1),
    lambda n: angled_row(n, 60, 4, mirror=-1),
    lambda n: u_turn(n, 65, side=-1),
    lambda n: garage(n, 3.6, 65, reverse=True, x=-8),
]

MODE2 = [
    lambda n: slalom(n, 3, 5, 70, mirror=-1),
    lambda n: straight(n, 6.0, 6, 60),
    lambda n: garage(n, 4.6, 75, x=-8),
    lambda n: l_turn(n, -1, 75),
    lambda n: angled_row(n, 75, 1),
    lambda n: parallel(n, 8.5, 85, side=-1),
    lambda n: gates(n, 3, 7.0, 70),
    lambda n: u_turn(n, 85, side=-1),
    lambda n: ramp_deck(n, 1.8, 75, x=5),
    lambda n: zigzag(n, 10, 85),
    lambda n: garage(n, 4.2, 85, reverse=True, x=-8),
    lambda n: slalom(n, 7, 6, 75),
    lambda n: l_turn(n, 1, 60, width=6.0),
    lambda n: angled_row(n, 65, 3, mirror=-1),
    lambda n: parallel(n, 6.8, 70),
    lambda n: gates(n, 6, 5.5, 70, mirror=-1),
    lambda n: zigzag(n, 7.0, 65, mirror=-1),
    lambda n: ramp_deck(n, 2.5, 70, x=6),
    lambda n: u_turn(n, 60),
    lambda n: garage(n, 3.5, 60, reverse=True),
]


def build(mode):
    """The 20 levels of mode 1 or 2, checked against their parked-car group
    and the lot edges."""
    layouts = MODE1 if mode == 1 else MODE2
    levels = [make(n) for n, make in enumerate(layouts)]
    rows = groups()
    for lv in levels:
        g = group_of(lv.number)
        taken = lv.footprints()
        sx, _, sz, syaw = lv.start
        bx, _, bz, byaw = lv.bay
        taken += [P.footprint(sx, sz, 3, 6, syaw), P.footprint(bx, bz, 3.4, 6.4, byaw)]
        for f in taken:
            if abs(f[0]) + f[2] > LOT_HALF + 0.01 or abs(f[1]) + f[3] > LOT_HALF + 0.01:
                raise SystemExit(f"mode {mode} level {lv.number}: piece at {f} leaves the lot")
        if g is not None:
            for (x, z, yaw) in rows[g]:
                car = P.footprint(x, z, P.CAR_HALF[0] * 2, P.CAR_HALF[1] * 2, yaw)
                for f in taken:
                    if boxes_overlap(car, f, 0.5):
                        raise SystemExit(f"mode {mode} level {lv.number}: parked group {g} car at {(x, z)} hits {f}")
        # The bay and the start are apart and the bay is clear of the pieces.
        for f in lv.footprints():
            if boxes_overlap(f, P.footprint(bx, bz, 3.0, 5.0, byaw)):
                raise SystemExit(f"mode {mode} level {lv.number}: the bay is blocked by {f}")
            if boxes_overlap(f, P.footprint(sx, sz, 2.4, 5.0, syaw)):
                raise SystemExit(f"mode {mode} level {lv.number}: the start is blocked by {f}")
    return levels
