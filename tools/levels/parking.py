"""The parking levels of game modes 1 and 2 and the parked-car groups they
share.

A level is a list of pieces in the level object's frame (the level objects
all sit at the scene origin; only the played one is switched on), a start
marker "PlayerPos", a bay and a time limit. Levels 0..19 of each mode are
built from a handful of layouts with their own numbers, so every level is a
different drive. The parked-car groups stand along the edges of the lot;
each level must leave the area of the group it shows free, which build()
checks.

Some levels also place the game's level objects (prefabs under level/): a
checkpoint route whose bay shows after the last gate, a barrier gate with
its attendant, a lift up to a car-park deck, walkers on the pavements and an
intro camera ring. build() also checks that walkers keep off the car's way
and that an open lot's way through its gates runs clear of its pieces.
"""
import math

import pieces as P
from scenegen import box, boxes_overlap, look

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
        # Level objects (prefabs under level/): gates of a checkpoint route
        # (x, z, yaw) passed in order before the bay shows, a barrier gate
        # (x, z, yaw), lifts (x, z, yaw), walkers (x, z, yaw) and the centre
        # (x, z) of an intro camera ring.
        self.gates = []
        self.barrier = None
        self.lifts = []
        self.walkers = []
        self.intro = None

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


# ---- levels with level objects ----------------------------------------------

def heading(yaw):
    return math.sin(math.radians(yaw)), math.cos(math.radians(yaw))


def smooth_way(poses, step=2.5):
    """Ground points along Hermite curves through poses (x, z, yaw): the
    car passes each pose along its heading."""
    way = []
    for (x0, z0, y0), (x1, z1, y1) in zip(poses, poses[1:]):
        d = math.hypot(x1 - x0, z1 - z0)
        (a, b), (c, e) = heading(y0), heading(y1)
        n = max(2, int(d / step))
        for i in range(1, n + 1):
            t = i / n
            h00, h10, h01, h11 = 2 * t**3 - 3 * t**2 + 1, t**3 - 2 * t**2 + t, -2 * t**3 + 3 * t**2, t**3 - t**2
            way.append((h00 * x0 + h10 * d * a + h01 * x1 + h11 * d * c,
                        h00 * z0 + h10 * d * b + h01 * z1 + h11 * d * e))
    return way


# A walker's route (the Walker prefab's points) in its own frame.
WALK_POINTS = [(0, 0), (0, 12), (8, 12), (8, 24)]


def walk_area(x, z, yaw):
    """Ground area (cx, cz, hx, hz) a walker covers on its way, with room
    for its body."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    pts = [(x + px * c + pz * s, z - px * s + pz * c) for px, pz in WALK_POINTS]
    xs, zs = [p[0] for p in pts], [p[1] for p in pts]
    return ((min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2, (max(xs) - min(xs)) / 2 + 0.6,
            (max(zs) - min(zs)) / 2 + 0.6)


def route_run(n, gates, bay, seconds, cones=(), cars=(), name="Checkpoints"):
    """An open lot crossed through checkpoint gates (x, z, yaw) in order; the
    bay (x, z, yaw) shows once the last gate is passed."""
    bx, bz, byaw = bay
    lv = Level(n, seconds, (0, 0, -32, 0), (bx, 0, bz, byaw), name=name)
    lv.gates = list(gates)
    for i, (x, z) in enumerate(cones):
        lv.add(P.cone(f"Cone{i}", x, z))
    for i, (x, z, yaw) in enumerate(cars):
        lv.add(P.parked_car(f"Parked{i}", x, z, yaw, PAINTS[(i + n) % len(PAINTS)]))
    fx, fz = heading(byaw)
    poses = [(0, -30, 0)] + list(gates) + [(bx - 7 * fx, bz - 7 * fz, byaw)]
    lv.set_route(smooth_way(poses))
    return lv


def barrier_lot(n, seconds, lane_x, bay, neighbours=True):
    """A walled lane up to a barrier gate with its attendant, then a bay
    (x, z, yaw) in the lot beyond between two parked cars."""
    bx, bz, byaw = bay
    lv = Level(n, seconds, (lane_x, 0, -32, 0), (bx, 0, bz, byaw), name="Barrier")
    gz = -10.0
    lv.barrier = (lane_x, gz, 0)
    # The booth and the barrier post close the lane's left side at the gate.
    lv.add(P.wall("LaneLeft", lane_x - 4.0, -20.5, 0.6, 15, h=1.4))
    lv.add(P.wall("LaneRight", lane_x + 4.0, -18.5, 0.6, 19, h=1.4))
    fx, fz = heading(byaw)
    if neighbours:
        rx, rz = fz, -fx  # the bay's right
        for side, paint in ((1, "PaintRed"), (-1, "PaintSilver")):
            lv.add(P.parked_car(f"Beside{side + 1}", bx + side * 3.4 * rx, bz + side * 3.4 * rz, byaw, paint))
    poses = [(lane_x, -28, 0), (lane_x, -4, 0), (bx - 7 * fx, bz - 7 * fz, byaw)]
    lv.set_route(smooth_way(poses), shuttle_room=4.0)
    return lv


def multi_storey(n, seconds, x, bay_dx=0.0, bay_yaw=0.0):
    """A car park of two storeys: up the lead lane onto the lift, which
    carries the car one storey (6 m) up to the deck with the bay."""
    height, lift_z = 6.0, 6.0
    deck0, deck1 = lift_z + 3.75, 32.0
    bz = 25.0
    lv = Level(n, seconds, (x, 0, -32, 0), (x + bay_dx, height, bz, bay_yaw), min_dist=1.0, name="Car park")
    lv.lifts = [(x, lift_z, 0)]
    # The shaft's sides rise above the lifted floor, so the car cannot fall off.
    for side, nm in ((-1, "L"), (1, "R")):
        lv.add(P.wall(f"Lead{nm}", x + side * 3.45, -12, 0.6, 20, h=1.4))
        lv.add(P.wall(f"Shaft{nm}", x + side * 3.45, lift_z, 0.6, 8.6, h=7.4))
    lv.add(P.platform("Deck", x, (deck0 + deck1) / 2, 18, deck1 - deck0, height))
    for side, nm in ((-1, "L"), (1, "R")):
        lv.add(P.wall(f"Rail{nm}", x + side * 9.3, (deck0 + deck1) / 2, 0.6, deck1 - deck0, h=height + 1.2))
    lv.add(P.wall("RailEnd", x, deck1 + 0.3, 19.2, 0.6, h=height + 1.2))
    fx, fz = heading(bay_yaw)
    rx, rz = fz, -fx
    for side, paint in ((1, "PaintBlack"), (-1, "PaintWhite")):
        lv.add(P.parked_car(f"Upper{side + 1}", x + bay_dx + side * 3.4 * rx, bz + side * 3.4 * rz, bay_yaw, paint,
                            y=height))
    poses = [(x, -28, 0), (x, 9, 0), (x + bay_dx - 6 * fx, bz - 6 * fz, bay_yaw)]
    lv.set_route(smooth_way(poses), shuttle_room=3.5)
    return lv


def container_slot(n, seconds, slot_x, gap=3.6):
    """Backing into the one free slot of a row of containers on the quay:
    up past the row's front, round, and in backwards."""
    lv = Level(n, seconds, (slot_x - 12, 0, -32, 0), (slot_x, 0, 24, 180), min_dist=1.0, name="Container slot")
    colours = ["LotContainerRed", "LotContainerBlue", "LotContainerGreen"]
    half = gap / 2 + 1.25
    for k in range(3):
        for side in (-1, 1):
            x = slot_x + side * (half + 2.5 * k)
            lv.add(P.container(f"Stack{k}{'LR'[side > 0]}", x, 24, None, colours[(k + side) % 3]))
    back = box("StackBack", [slot_x, 1.3, 31.3], [12, 2.6, 2.5], "LotContainerRed", tag="Wall")
    # The box lies along x: its container is drawn turned a quarter round.
    back["components"].pop(0)
    back["children"] = [look("Look", "props/harbour.glb", "Container", rot=[0, 90, 0], material="LotContainerRed")]
    lv.add((back, [P.footprint(slot_x, 31.3, 12, 2.5)]))
    sx = slot_x - 12
    lv.set_route([(sx, -26), (sx, 0), (sx + 1.76, 4.24), (sx + 6, 6), (slot_x - 1.76, 4.24), (slot_x, 0),
                  (slot_x, -6), (slot_x, 6), (slot_x, 16)], reverse_from=6)
    return lv


def with_walkers(lv, *walkers):
    lv.walkers = list(walkers)
    return lv


def with_intro(lv, x, z):
    lv.intro = (x, z)
    return lv


# Each mode climbs from driving in forwards, through backing in, parallel
# parking between parked cars and tight turns, to the multi-storey car park
# and, last, runs against a short clock.
MODE1 = [
    lambda n: straight(n, 7.0, 0, 60),
    lambda n: slalom(n, 4, 6, 70),
    lambda n: with_intro(route_run(n, [(0, -16, 0), (10, 2, 35), (4, 18, -30)], (-10, 28, -90), 75), 0, 0),
    lambda n: garage(n, 4.4, 70),
    lambda n: with_walkers(l_turn(n, 1, 70), (28, -30, 0)),
    lambda n: with_walkers(barrier_lot(n, 80, 0, (12, 24, 90)), (-33, -12, 0)),
    lambda n: angled_row(n, 70, 2),
    lambda n: gates(n, 4, 6.5, 75),
    lambda n: garage(n, 4.0, 80, reverse=True),
    lambda n: with_walkers(zigzag(n, 9, 80), (-24, 20, 180), (26, -34, 0)),
    lambda n: with_intro(u_turn(n, 80), 0, 0),
    lambda n: parallel(n, 8.0, 80),
    lambda n: route_run(n, [(-8, -14, -30), (-12, 6, 20), (6, 14, 80), (16, 0, 160)], (14, -22, 180), 80,
                        cones=[(-2, -4), (2, 20), (26, 14)], cars=[(30, -22, 0), (-14, -26, 0)], name="Checkpoint tour"),
    lambda n: with_intro(multi_storey(n, 80, 0), 0, -14),
    lambda n: parallel(n, 7.0, 75, side=-1),
    lambda n: ramp_deck(n, 2.2, 70, x=-6),
    lambda n: l_turn(n, -1, 60, width=6.0),
    lambda n: gates(n, 4, 5.8, 50, mirror=-1),
    lambda n: with_walkers(slalom(n, 6, 7, 50, mirror=-1), (-34, -20, 0)),
    lambda n: garage(n, 3.6, 50, reverse=True, x=-8),
]

MODE2 = [
    lambda n: slalom(n, 3, 5, 70, mirror=-1),
    lambda n: straight(n, 6.0, 6, 60),
    lambda n: garage(n, 4.6, 75, x=-8),
    lambda n: with_walkers(barrier_lot(n, 80, -14, (8, 22, 0)), (28, -30, 0)),
    lambda n: angled_row(n, 75, 1),
    lambda n: with_intro(route_run(n, [(2, -14, 20), (14, 6, 0), (6, 22, -70), (-14, 16, -150)], (-22, -8, 180), 85,
                                   cones=[(4, 0), (-4, 8), (22, 22)]), 0, 0),
    lambda n: l_turn(n, -1, 75),
    lambda n: container_slot(n, 85, 8),
    lambda n: with_walkers(gates(n, 3, 7.0, 70), (-34, -24, 0), (26, 6, 0)),
    lambda n: u_turn(n, 85, side=-1),
    lambda n: with_intro(parallel(n, 8.5, 85, side=-1), 0, 0),
    lambda n: with_intro(multi_storey(n, 85, 6, bay_dx=-4), 6, -14),
    lambda n: with_walkers(zigzag(n, 10, 85), (-34, -30, 0)),
    lambda n: parallel(n, 7.2, 70),
    lambda n: route_run(n, [(-6, -12, -40), (-20, 4, 0), (-8, 20, 90), (12, 18, 120), (20, 0, 180)], (6, -20, -150),
                        80, cones=[(-12, -2), (0, 8), (22, 24)], name="Checkpoint tour"),
    lambda n: with_walkers(barrier_lot(n, 75, 10, (-8, 20, -90)), (-34, -30, 0)),
    lambda n: l_turn(n, 1, 60, width=6.0),
    lambda n: with_walkers(angled_row(n, 55, 3, mirror=-1), (26, -30, 0)),
    lambda n: gates(n, 4, 5.5, 50),
    lambda n: garage(n, 3.5, 50, reverse=True),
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
        # An open lot's way through its gates keeps clear of everything in it.
        if lv.gates:
            for (x, z) in lv.route:
                for f in lv.footprints():
                    if boxes_overlap(f, (x, z, 0, 0), 1.8):
                        raise SystemExit(f"mode {mode} level {lv.number}: the way at {(x, z)} runs into {f}")
        # Walkers keep to their pavements: off the pieces and off the car's way.
        for (wx, wz, wyaw) in lv.walkers:
            area = walk_area(wx, wz, wyaw)
            if abs(area[0]) + area[2] > LOT_HALF + 0.01 or abs(area[1]) + area[3] > LOT_HALF + 0.01:
                raise SystemExit(f"mode {mode} level {lv.number}: walker at {(wx, wz)} leaves the lot")
            for f in taken:
                if boxes_overlap(area, f):
                    raise SystemExit(f"mode {mode} level {lv.number}: walker at {(wx, wz)} crosses {f}")
            for (x, z) in lv.route:
                if boxes_overlap(area, (x, z, 0, 0), 2.0):
                    raise SystemExit(f"mode {mode} level {lv.number}: walker at {(wx, wz)} is on the car's way")
        # The bay and the start are apart and the bay is clear of the pieces.
        for f in lv.footprints():
            if boxes_overlap(f, P.footprint(bx, bz, 3.0, 5.0, byaw)):
                raise SystemExit(f"mode {mode} level {lv.number}: the bay is blocked by {f}")
            if boxes_overlap(f, P.footprint(sx, sz, 2.4, 5.0, syaw)):
                raise SystemExit(f"mode {mode} level {lv.number}: the start is blocked by {f}")
    return levels
