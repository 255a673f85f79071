"""Game mode 3 ("GamePlay_Torvane"): twenty obstacle courses and the scene.

Each course runs north from its start marker to a finish volume between
side walls, through four sections chosen and sized by the level number.
Knocking a prop tagged "Hurdles" costs one of three lives; walls and ramps
cost nothing. Every level object's first child is its intro camera, as the
intro hook expects.
"""
import math

import assets
import effects
import looks
import pieces as P
from scenegen import (box, button, canvas, image, label, look, marker, obj, panel, prefab, renderer, text, widget,
                      write)

LEVELS = 20
VEHICLES = 6
START_Z, FINISH_Z, HALF_WIDTH = -59.0, 62.0, 13.0
SECTION_Z = (-40.0, -14.0, 12.0, 38.0)  # section centres; each is ~20 m long
# Slalom rows lie this far apart (m): the longest cars turn no tighter than
# ~5.2 m at the course speed, and swinging from one row's end to the next
# with that radius takes ~10 m.
ROW_GAP = 10.0

# Coins for each level: more for the later, harder courses.
POINTS = [100 + 25 * n for n in range(LEVELS)]


def slalom(prefix, zc, n, overlap, mirror):
    """Rows of props closing one side of the course and then the other, each
    reaching `overlap` metres past the centre line: the car weaves, passing
    the first and last rows on the `mirror` side (+1 east, -1 west)."""
    out = []
    for i in range(3):
        side = -mirror * (1 if i % 2 == 0 else -1)  # the side this row closes
        z = zc - ROW_GAP + ROW_GAP * i
        x = -side * overlap
        k = 0
        while abs(x) <= HALF_WIDTH - 0.8 or (x * side < 0):
            out.append(P.barrel(f"{prefix}Row{i}Barrel{k}", x, z)[0])
            x += side * 1.5
            k += 1
    return out


def channel(prefix, zc, n, gap, mirror):
    """A winding lane of props; walls at both ends keep the car inside it."""
    out = []
    shift = 3.0 * mirror
    rows = 6
    for i in range(rows):
        z = zc - 9 + 3.6 * i
        x = shift * math.sin(i / (rows - 1) * math.pi)
        out.append(P.barrel(f"{prefix}L{i}", x - gap / 2, z)[0])
        out.append(P.barrel(f"{prefix}R{i}", x + gap / 2, z)[0])
    for end, z in (("In", zc - 9), ("Out", zc - 9 + 3.6 * (rows - 1))):
        x = shift * math.sin(0 if end == "In" else math.pi)
        for side, name in ((-1, "L"), (1, "R")):
            inner = x + side * (gap / 2 + 0.5)
            width = HALF_WIDTH - abs(inner)
            out.append(P.wall(f"{prefix}{end}Wall{name}", inner + side * width / 2, z, width, 0.6, h=1.2,
                              material="LotKerb")[0])
    return out


def hump(prefix, zc, n, height, mirror):
    slope = height / math.sin(math.radians(14))
    run = slope * math.cos(math.radians(14))
    x = 3.0 * mirror
    # A wooden hump: plank ramps either side of a plank deck.
    up = P.ramp(f"{prefix}Up", x, zc - 2 - run / 2, slope, 6, height, material="LotPlanks")[0]
    top = P.platform(f"{prefix}Top", x, zc, 6, 4, height, material="LotPlanks")[0]
    down = P.ramp(f"{prefix}Down", x, zc + 2 + run / 2, slope, 6, height, yaw=180, material="LotPlanks")[0]
    # Props guard the way round the hump.
    guards = [P.barrel(f"{prefix}Guard{i}", x + sx * 4.5, zc + dz)[0] for i, (sx, dz) in
              enumerate([(-1, -4), (-1, 4), (1, -4), (1, 4)])]
    return [up, top, down] + guards


def gates(prefix, zc, n, gap, mirror):
    """Two gates of props, the first on the `mirror` side and the second on
    the other; walls (which cost no life) close the rest of each row, so the
    car threads both gates."""
    out = []
    for i, dz in enumerate((-6, 6)):
        off = 4.0 * mirror * (1 if i == 0 else -1)
        for side, name in ((-1, "L"), (1, "R")):
            cone_x = off + side * gap / 2
            out.append(P.cone(f"{prefix}Gate{i}{name}", cone_x, zc + dz, tag="Hurdles")[0])
            inner = cone_x + side * 0.4
            width = HALF_WIDTH - side * inner if side > 0 else HALF_WIDTH + inner
            out.append(P.wall(f"{prefix}Close{i}{name}", inner + side * width / 2, zc + dz, width, 0.6, h=1.0,
                              material="LotKerb")[0])
    return out


def coins(prefix, zc, n, mirror):
    # A row across the gap between two sections.
    return [prefab("level/Collectable", f"{prefix}Coin{i}", pos=[(i - 1) * 4.0 * mirror, 0, zc]) for i in range(3)]


# How hard each section is on course n (m). The rows reach further past the
# centre and the gaps narrow as n grows, but the narrowest gates and channel
# still leave ~1 m a side for the widest car (1.95 m).
def slalom_overlap(n):
    return 0.5 + 0.05 * n


def channel_gap(n):
    return 5.5 - 0.06 * n


def gates_gap(n):
    return 5.0 - 0.04 * n


def hump_height(n):
    return 1.0 + 0.05 * n


# The autopilot's way through each kind of section (a RouteHint; the game
# ignores it), with the same numbers as the sections above.
def slalom_way(zc, n, mirror):
    # Square past the end of each row, an S-bend between rows.
    overlap = slalom_overlap(n)
    rows = []
    for i in range(3):
        side = -mirror * (1 if i % 2 == 0 else -1)
        rows.append((-side * min(overlap + 3.5, HALF_WIDTH - 2.5), zc - ROW_GAP + ROW_GAP * i))
    way = [(rows[0][0], rows[0][1] - 3)]
    for (x0, z0), (x1, z1) in zip(rows, rows[1:]):
        way += [(x0 + (x1 - x0) * (1 - math.cos(math.pi * t / 10)) / 2, z0 + (z1 - z0) * t / 10) for t in range(10)]
    return way + [rows[-1], (rows[-1][0] * 0.6, rows[-1][1] + 3)]


def channel_way(zc, n, mirror):
    return [(0, zc - 12)] + [(3.0 * mirror * math.sin(i / 5 * math.pi), zc - 9 + 3.6 * i) for i in range(6)] + \
        [(0, zc + 11)]


def hump_way(zc, n, mirror):
    run = hump_height(n) / math.tan(math.radians(14))
    return [(3.0 * mirror, zc - 3 - run), (3.0 * mirror, zc + 3 + run)]


def gates_way(zc, n, mirror):
    # Square through the first gate, an S-bend between them, square through
    # the second: the gaps leave under a metre either side.
    a = 4.0 * mirror
    b = -a
    way = [(a, zc - 11), (a, zc - 7.5)]
    way += [(a + (b - a) * (1 - math.cos(math.pi * t / 6)) / 2, zc - 6 + 2 * t) for t in range(1, 6)]
    return way + [(b, zc + 7.5), (b, zc + 10)]


WAYS = [slalom_way, channel_way, hump_way, gates_way]
# The side (+1 east, -1 west) each kind of section is left on, given its
# mirror; the channel is left in the middle. The next section starts on that
# side, so the car never has to cross the course in the short run between two
# sections (the longest cars cannot turn that tightly).
EXIT_SIDE = [lambda m: m, lambda m: None, lambda m: m, lambda m: -m]

# Where the chain of hoops hangs: in the open stretches between the sections.
LINK_Z = (START_Z + 5, (SECTION_Z[0] + SECTION_Z[1]) / 2, (SECTION_Z[2] + SECTION_Z[3]) / 2, FINISH_Z - 7)


def chain_links(way):
    """Hoops across the way, one shown at a time: passing a hoop shows the
    next one and takes the passed one away."""
    def x_at(z):
        for (x0, z0), (x1, z1) in zip(way, way[1:]):
            if z0 <= z <= z1 and z1 > z0:
                return x0 + (x1 - x0) * (z - z0) / (z1 - z0)
        return 0.0
    links = []
    for i, z in enumerate(LINK_Z):
        nxt = f"Link{i + 1}" if i + 1 < len(LINK_Z) else None
        links.append(prefab("level/ChainLink", f"Link{i}", pos=[round(x_at(z), 2), 0, z], active=False if i else None,
                            overrides=[{"path": "", "type": "checkpointcollect", "field": "NextCheckPoint",
                                        "value": nxt}]))
    return links

SECTIONS = [
    lambda p, z, n, m: slalom(p, z, n, slalom_overlap(n), m),
    lambda p, z, n, m: channel(p, z, n, channel_gap(n), m),
    lambda p, z, n, m: hump(p, z, n, hump_height(n), m),
    lambda p, z, n, m: gates(p, z, n, gates_gap(n), m),
]


def trackside(n):
    """Tyre stacks and flags along the outside of the course's walls, and a
    start gantry of flags: only looks, out of the car's reach."""
    parts = []
    x = HALF_WIDTH + 1.6
    for i, z in enumerate(range(int(START_Z) - 2, int(FINISH_Z) + 4, 9)):
        for side in (-1, 1):
            if (i + (side > 0)) % 3 == 0:
                parts.append(look(f"Flag{i}{'LR'[side > 0]}", "props/course.glb", "Flag", pos=[side * x, 0, z],
                                  rot=[0, 90 * side, 0]))
            else:
                parts.append(look(f"Tyres{i}{'LR'[side > 0]}", "props/course.glb", "TyreStack",
                                  pos=[side * x, 0, z + (n % 3)]))
    for side in (-1, 1):
        parts.append(look(f"StartFlag{'LR'[side > 0]}", "props/course.glb", "Flag", pos=[side * 4.5, 0, START_Z + 2]))
    return obj("Trackside", children=parts)


def level_prefab(n):
    mirror = 1 if n % 2 == 0 else -1
    children = [
        prefab("level/IntroCamera3", "IntroCamera"),
        marker("Start", [0, 0.3, START_Z], 0),
        prefab("level/FinishLine", "Finish", pos=[0, 0, FINISH_Z]),
        P.tiled_box("WallL", [-HALF_WIDTH, 0.8, (START_Z + FINISH_Z) / 2], [0.6, 1.6, FINISH_Z - START_Z + 12],
                    "LotCourseBarrier", tag="Wall"),
        P.tiled_box("WallR", [HALF_WIDTH, 0.8, (START_Z + FINISH_Z) / 2], [0.6, 1.6, FINISH_Z - START_Z + 12],
                    "LotCourseBarrier", tag="Wall"),
        P.tiled_box("WallBack", [0, 0.8, START_Z - 6], [2 * HALF_WIDTH, 1.6, 0.6], "LotCourseBarrier", tag="Wall"),
        # The finish volume spans the middle; these close the sides and the end.
        P.tiled_box("FinishWallL", [-9.6, 0.8, FINISH_Z], [6.8, 1.6, 0.6], "LotCourseBarrier", tag="Wall"),
        P.tiled_box("FinishWallR", [9.6, 0.8, FINISH_Z], [6.8, 1.6, 0.6], "LotCourseBarrier", tag="Wall"),
        P.tiled_box("WallEnd", [0, 0.8, FINISH_Z + 6], [2 * HALF_WIDTH, 1.6, 0.6], "LotCourseBarrier", tag="Wall"),
        # The level number plate at the start line.
        obj("Plate", pos=[-6, 0, START_Z + 4], children=[
            look("Post", "props/city.glb", "SignPost", pos=[0, 0.2, 0]),
            obj("Sign", pos=[0, 2.8, 0], scale=[1.6, 1.0, 0.08], components=[renderer(f"TorvanePlate{n}")])]),
        trackside(n),
    ]
    # Four sections, a different order and size for each level number.
    order = [(n + k * (1 + n // 5)) % len(SECTIONS) for k in range(4)]
    way = [(0, START_Z + 6)]
    side = None
    for k, (kind, zc) in enumerate(zip(order, SECTION_Z)):
        m = side if side is not None else (mirror if k % 2 == 0 else -mirror)
        children += SECTIONS[kind](f"S{k}", zc, n, m)
        way += WAYS[kind](zc, n, m)
        side = EXIT_SIDE[kind](m)
    way += [(0, FINISH_Z - 6), (0, FINISH_Z)]
    children += coins("C", (SECTION_Z[1] + SECTION_Z[2]) / 2, n, mirror)
    children += chain_links(way)
    return assets.asset_file({
        "textures": dict(assets.TEXTURES, **{f"TorvaneDigits{n}": {"source": f"digits:{n + 1}"}}),
        "materials": dict(assets.MATERIALS, **{f"TorvanePlate{n}": {"color": [1, 1, 1, 1],
                                                                   "mainTexture": f"TorvaneDigits{n}", "unlit": True}}),
        "object": obj(f"Level{n}", components=[{"type": "RouteHint", "points": [[x, 0, z] for x, z in way]}],
                      children=children)})


def ui():
    gp, gm = "GP_Manager", "Game_Manager"

    def btn(name):
        return [(gp, "GP_Buttons_Fun", name)]

    hud = widget("HUD", stretch=True, children=[
        widget("Lives", anchor=(0, 1), pos=(110, -110), size=(180, 70), components=[image((0, 0, 0, 0.55), "Panel")],
               children=[widget("Heart", anchor=(0, 0.5), pos=(40, 0), size=(46, 46),
                                components=[image((0.9, 0.2, 0.3, 1), "Disc")]),
                         widget("Count", anchor=(1, 0.5), pos=(-50, 0), size=(80, 60), components=[text("3", 44)])]),
        widget("LevelPlate", anchor=(0.5, 1), pos=(0, -50), size=(220, 70), components=[image((0, 0, 0, 0.55), "Panel")],
               children=[label("Caption", "LEVEL", anchor=(0.3, 0.5), size=(110, 50), font=26),
                         widget("Number", anchor=(0.75, 0.5), size=(80, 60), components=[text("1", 44, (1, 0.85, 0.2, 1))])]),
        widget("ControlMid", anchor=(0.5, 0), pos=(0, 40), size=(160, 8), components=[image((1, 1, 1, 0.25), "Rect")]),
        button("Pause", "II", [(gp, "Paused", None)], anchor=(1, 1), pos=(-60, -110), size=(80, 80), colour="grey",
               font=36),
        # The kit numbers reverse -1 and first gear 0: the button passing
        # "Forward" engages reverse, so the player sees it as R, and "Reverse" as D.
        button("GearReverse", "R", [(gp, "Gear_Change", "Forward")], anchor=(0, 0), pos=(90, 290), size=(90, 90),
               colour="orange", font=44),
        button("GearDrive", "D", [(gp, "Gear_Change", "Reverse")], anchor=(0, 0), pos=(90, 390), size=(90, 90),
               colour="green", font=44),
        widget("TotalPoints", anchor=(1, 1), pos=(-220, -110), size=(200, 50), components=[text("", 26)]),
    ])
    start = panel("StartPanel", [
        label("Title", "REACH THE FINISH", pos=(0, 200), size=(900, 80), font=56, color=(1, 0.85, 0.2, 1)),
        label("Rule", "Three knocks against the striped props and the run is over.", pos=(0, 120), size=(1000, 50),
              font=28),
        button("StartEngine", "START ENGINE", [(gm, "startGame", None)], pos=(0, 0), size=(360, 90), colour="green",
               font=34),
        button("ViewRoute", "START WITH A LOOK AT THE COURSE", [(gm, "Camera_Anim_Start", None), (gm, "startGame", None)],
               pos=(0, -110), size=(560, 70), colour="blue", font=26)], color=(0.03, 0.05, 0.09, 0.7), active=True)
    pause = panel("PausePanel", [
        label("Title", "PAUSED", pos=(0, 200), size=(600, 80), font=60),
        button("Resume", "RESUME", btn("Resume"), pos=(0, 60), colour="green"),
        button("Restart", "RESTART", btn("Restart"), pos=(0, -40), colour="orange"),
        button("Home", "HOME", btn("Home"), pos=(0, -140), colour="grey")])
    complete = panel("CompletePanel", [
        label("Title", "COURSE COMPLETE!", pos=(0, 220), size=(900, 90), font=64, color=(0.4, 1, 0.5, 1)),
        label("Caption", "COINS EARNED", pos=(0, 130), size=(500, 50), font=30),
        widget("Points", pos=(0, 70), size=(400, 80), components=[text("0", 64, (1, 0.85, 0.2, 1))]),
        button("Next", "NEXT LEVEL", btn("Next"), pos=(0, -40), colour="green"),
        button("Restart", "PLAY AGAIN", btn("Restart"), pos=(0, -130), colour="orange"),
        button("Home", "HOME", btn("Home"), pos=(0, -220), colour="grey")])
    failed = panel("FailedPanel", [
        label("Title", "OUT OF LIVES", pos=(0, 200), size=(800, 90), font=64, color=(1, 0.4, 0.35, 1)),
        button("Restart", "TRY AGAIN", btn("Restart"), pos=(0, 40), colour="orange"),
        button("Home", "HOME", btn("Home"), pos=(0, -60), colour="grey")])
    return canvas("Canvas", [hud, start, pause, complete, failed])


def scene():
    gm = {"type": "Game_Manager", "driveCamera": "DriveCamera", "driveCanvas": "DriveCanvas",
          "Vehicle": [f"Vehicles/Car{i}" for i in range(VEHICLES)],
          "Levels": [f"Levels/Level{n}" for n in range(LEVELS)],
          "Starting_point": [f"Levels/Level{n}/Start" for n in range(LEVELS)],
          "Gameplay_leveltext": "Canvas/HUD/LevelPlate/Number", "Life_Image": "Canvas/HUD/Lives/Heart",
          "Start_Panel": "Canvas/StartPanel", "CarLife_text": "Canvas/HUD/Lives/Count",
          "PlaneMaterial_1": "TorvaneGround1", "PlaneMaterial_2": "TorvaneGround2",
          "PlaneMaterial_3": "TorvaneGround3", "PlaneMaterial_4": "TorvaneGround4",
          "Atlas_Prob": "TorvaneProps", "Black_White": "LotBlackWhiteTex", "Black_Yellow": "LotBlackYellowTex",
          "Red_White": "LotRedWhiteTex", "plane": "Ground", "Directional_Light": "Sun",
          "Control_Mid_Image": "Canvas/HUD/ControlMid", "coins_sound": "CoinSound"}
    gp = {"type": "GP_Manager", "Complete_Panel": "Canvas/CompletePanel", "Failed_Panel": "Canvas/FailedPanel",
          "Pause_Panel": "Canvas/PausePanel", "Total_Points": POINTS, "points_text": "Canvas/CompletePanel/Points",
          "Total_Points_text": "Canvas/HUD/TotalPoints"}
    vehicles = [prefab(f"vehicles/Car{i}", f"Car{i}", active=False, tag="Player",
                       components=[{"type": "Truck_collision", "Level_Life": 3}],
                       children=effects.driving(f"vehicles/Car{i}")) for i in range(VEHICLES)]
    objects = [
        looks.sun("course"),
        # The ground of every course; its material is the level's look.
        box("Ground", [0, -0.5, 0], [160, 1, 200], "TorvaneGround4", tag="Ground"),
        obj("Levels", children=[prefab(f"levels/m3/Level{n}", f"Level{n}", active=False) for n in range(LEVELS)]),
        obj("Vehicles", children=vehicles),
        obj("DriveCamera", pos=[0, 4, -62], components=[{"type": "Camera", "fieldOfView": 60},
                                                        {"type": "ChaseCamera"}, {"type": "AudioListener"}]),
        obj("DriveCanvas", components=[{"type": "DrivingControls"}]),
        obj("Music", components=[{"type": "AudioSource", "clip": "GameMusic", "loop": True, "volume": 0.5,
                                  "playOnAwake": True}]),
        obj("CoinSound", components=[{"type": "AudioSource", "clip": "Coin"}]),
        obj("Game_Manager", components=[gm]),
        obj("GP_Manager", components=[gp]),
        ui(),
    ]
    return assets.asset_file({"objects": objects})


def build_all():
    for n in range(LEVELS):
        write(f"prefabs/levels/m3/Level{n}.json", level_prefab(n))
    write("scenes/GamePlay_Torvane.json", scene())
