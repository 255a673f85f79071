"""The truck mission: its trucks (trucks/), five delivery levels
(levels/truck/), the level menu "TruckMenu" and the mission "TruckMission".

A level is a yard with a start marker tagged "StartingPoint", a delivery
bay that wins the mission once the truck stands in it, obstacles, and a
time limit counted by the mission's time counter. Level objects sit at the
origin: the mission copies the marker's local pose to the truck.
"""
import assets
import effects
import looks
import pieces as P
from scenegen import (box, button, canvas, car_kit, image, label, look, marker, obj, panel, parking_sensors,
                      prefab, renderer, sensor_strip, sensor_switch, text, upright, view_button, widget, write)

# name, paint, mass, scale of width and length, model (tools/art/trucks.py)
TRUCKS = [("Truck0", "PaintOrange", 4200, 1.0, "box"), ("Truck1", "PaintBlue", 5200, 1.25, "long")]


WHEEL_NAMES = ["WheelFL", "WheelFR", "WheelRL", "WheelRR"]
WHEEL_Y = 0.5


def truck_wheels(scale):
    w, L = 1.1 * scale, 2.2 * scale
    return [(-w, L), (w, L), (-w, -L), (w, -L)]


def truck_looks(paint, scale, shape):
    """A truck's drawn parts: cab in its paint, cargo box, lamps, wheels."""
    path = f"trucks/{shape}.glb"
    parts = [look("Cab", path, "Cab", material=paint), look("Body", path, "Body"),
             look("BrakeLights", path, "BrakeLights"), look("ReverseLights", path, "ReverseLights")]
    for nm, (x, z) in zip(WHEEL_NAMES, truck_wheels(scale)):
        parts.append(look(nm, path, nm, pos=[x, WHEEL_Y, z]))
    return parts


def truck_prefab(name, paint, mass, scale, shape):
    """A box truck on the kit's raycast vehicle, with its own chase camera:
    the mission hands no vehicle to a scene camera, so each truck brings one
    (the scene points it at the truck; only the played truck is active)."""
    children = truck_looks(paint, scale, shape)
    children += [
        obj("All Audio Sources", children=[
            obj("Engine", components=[{"type": "AudioSource", "clip": "EngineHum", "loop": True, "volume": 0.6,
                                       "playOnAwake": True}]),
            obj("Horn", components=[{"type": "AudioSource", "clip": "Horn"}])]),
        obj("ChaseCamera", pos=[0, 4, -10], components=[{"type": "Camera", "fieldOfView": 62},
                                                        {"type": "ChaseCamera", "distance": 12, "height": 6,
                                                         "lookHeight": 1.8, "highDistance": 20, "topHeight": 30},
                                                        {"type": "AudioListener"}]),
    ]
    kit, noises = car_kit("", beeper=True)
    controller = {"type": "VehicleController",
                  "wheelPositions": [[x, WHEEL_Y + 0.35, z] for x, z in truck_wheels(scale)],
                  "wheelModels": WHEEL_NAMES, "wheelRadius": 0.5, "engineTorque": 900, "topSpeed": 75,
                  "gearRatios": [4.2, 2.6, 1.7, 1.2], "brakeForce": 24000, "handbrakeForce": 15000,
                  "maxSteerAngle": 32, "wheelGrip": 2.2, "suspensionStiffness": 35,
                  "engineSound": "All Audio Sources/Engine"}
    return assets.asset_file({"object": obj(name, tag="Player", components=[
        {"type": "Rigidbody", "mass": mass, "drag": 0.05, "angularDrag": 0.6},
        {"type": "BoxCollider", "size": [2.4 * scale, 2.6, 6.0 * scale], "center": [0, 1.9, 0]},
        controller] + kit, children=children + [noises])})


def goal(x, z, yaw, w=4.4, d=9.0, facing=180):
    """A delivery bay facing `yaw`; the truck's nose must point within
    `facing` degrees of that way (180: either way)."""
    return obj("Goal", pos=[x, 0, z], rot=[0, yaw, 0], components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [w, 3, d], "center": [0, 1.5, 0]},
        dict({"type": "MissionGoal"}, **({"facingWithinDeg": facing} if facing < 180 else {}))], children=[
        obj("Floor", pos=[0, 0.01, 0], scale=[w - 0.2, 0.02, d - 0.2], components=[renderer("LotBayFloor")]),
        obj("Sign", pos=[0, 5, d / 2], scale=[w, 1.2, 0.1], components=[renderer("LotMarker")]),
        # Painted hazard edges round the bay.
        box("EdgeL", [-w / 2, 0.015, 0], [0.25, 0.02, d], "LotHazard", solid=False),
        box("EdgeR", [w / 2, 0.015, 0], [0.25, 0.02, d], "LotHazard", solid=False),
        box("EdgeEnd", [0, 0.015, d / 2], [w + 0.25, 0.02, 0.25], "LotHazard", solid=False)])


def container(name, x, z, yaw=0, colour="LotContainerRed"):
    return P.container(name, x, z, yaw, colour)[0]


def level(n, seconds, start, bay, parts, route, reverse_from=-1):
    """`route`: the autopilot's way from the start towards the bay (a
    RouteHint, ignored by the game), ground points (x, z); the bay's centre
    ends it. From point `reverse_from` on the truck backs."""
    sx, sz, syaw = start
    children = [marker("Start", [sx, 0.3, sz], syaw, tag="StartingPoint"), goal(*bay)] + parts
    hint = {"type": "RouteHint", "points": [[x, 0, z] for x, z in route + [(bay[0], bay[1])]]}
    if reverse_from >= 0:
        hint["reverseFrom"] = reverse_from
    return assets.asset_file({"object": obj(f"Level{n}", components=[{"type": "LevelTimeLimit", "seconds": seconds},
                                                                     hint], children=children)})


def levels():
    w = lambda name, x, z, ww, d, h=3.0, m="LotBrick": P.wall(name, x, z, ww, d, h=h, material=m)[0]  # noqa: E731
    return [
        # 0: along the yard to the loading bay.
        level(0, 90, (0, -50, 0), (0, 40, 0),
              [container("Stack0", -10, 0), container("Stack1", 10, 10, colour="LotContainerBlue"),
               P.cone("Cone0", -3, 10)[0], P.cone("Cone1", 3, 20)[0]],
              [(0, -40), (0, 30)]),
        # 1: an S-bend between warehouse walls.
        level(1, 100, (-20, -50, 0), (20, 42, 0),
              [w("WallA", -6, -20, 40, 1), w("WallB", 6, 10, 40, 1), container("Stack0", -25, 30, 90),
               P.cone("Cone0", 10, -5)[0]],
              [(-20, -42), (-6, -31), (20, -27), (22, -14), (8, -1), (-20, 2), (-22, 14), (-10, 22), (18, 25),
               (20, 33)]),
        # 2: back onto a loading dock between two containers: the bay faces
        # out of the dock and takes the truck only nose out. The way loops
        # round east of the dock's mouth to face south, then backs on.
        level(2, 110, (0, -50, 0), (0, 36, 180, 4.4, 9.0, 45),
              [container("DockL", -4.2, 36), container("DockR", 4.2, 36, colour="LotContainerGreen"),
               w("DockBack", 0, 42.6, 11, 1), P.cone("Cone0", -8, 10)[0], P.cone("Cone1", 8, 10)[0]],
              [(0, -40), (10, -25), (18, -5), (18, 8), (15.4, 16.4), (9, 19), (2.6, 16.4), (0, 10), (0, 2), (0, 20),
               (0, 28)], reverse_from=8),
        # 3: through a gate in a row of containers, then left.
        level(3, 100, (20, -50, 0), (-30, 30, -90),
              [container("RowA", 20, 0, 90), container("RowB", -4, 0, 90, colour="LotContainerBlue"),
               container("RowC", -16.5, 0, 90, colour="LotContainerGreen"), w("Yard", -15, 20, 30, 1),
               P.cone("Gate0", 10.3, 0)[0]],
              [(20, -42), (8, -18), (6, -6), (6, 8), (5, 22), (-6, 29.5), (-20, 30)]),
        # 4: round the block to the far side: a wall from the block to the
        # south fence parts the start from the bay, so the way runs north
        # past the block, across its far side and back down the east.
        level(4, 130, (-30, -50, 0), (30, -40, 180),
              [w("Block", 0, 0, 40, 60, h=6), w("Cut", 0, -45, 1, 30), container("Pinch0", -26, 10),
               container("Pinch1", 26, 20, colour="LotContainerBlue"),
               P.cone("Cone0", -30, 35)[0], P.cone("Cone1", 30, 35)[0]],
              [(-30, -42), (-38, -25), (-38, 25), (-32, 42), (-15, 46), (15, 46), (32, 42), (38, 25), (38, -15),
               (32, -28)]),
    ]


def env():
    parts = [box("Ground", [0, -0.5, 0], [130, 1, 130], "LotYard", tag="Ground"),
             P.ring("Outskirts", 65, 210, -0.02, "LotYard")]
    for name, x, z, w_, d in [("North", 0, 60, 120, 1), ("South", 0, -60, 120, 1), ("East", 60, 0, 1, 120),
                              ("West", -60, 0, 1, 120)]:
        parts.append(P.tiled_box("Fence" + name, [x, 1.5, z], [w_, 3, d], "LotHazard", tag="Wall"))
    parts.append(P.tiled_box("Warehouse", [0, 5, 75], [60, 10, 20], "LotShed", tag="Wall"))
    parts += [obj("ArrowSign1", pos=[-8, 4, -55], scale=[0.8, 0.8, 2.0], components=[renderer("LotMarker")]),
              obj("ArrowSign2", pos=[8, 4, -55], scale=[0.8, 0.8, 2.0], components=[renderer("LotMarker")])]
    parts += yard_dressing()
    return obj("Env", active=False, children=parts)


def yard_dressing():
    """The warehouse's roof and loading doors, sheds, pallets and forklifts
    round the yard, beyond its fences: only looks."""
    parts = [box("WarehouseRoof", [0, 10.3, 75], [61, 0.6, 21], "LotRoof", solid=False)]
    for i, x in enumerate(range(-24, 25, 8)):
        parts.append(look(f"Dock{i}", "props/yard.glb", "DockShelter", pos=[x, 0, 64.9]))
    for i, (x, z, yaw) in enumerate([(-75, 20, 90), (-75, -25, 90), (75, -10, -90), (76, 30, -90)]):
        parts.append(P.building(f"Shed{i}", x, z, 24, 14, 8, "LotShed", yaw))
    for i, (x, z) in enumerate([(-40, 63), (-36, 64), (30, 63), (34, 63.5), (-63, 40), (64, -40), (64, -43)]):
        parts.append(look(f"Pallets{i}", "props/yard.glb", "Pallets", pos=[x, 0, z], rot=[0, i * 37, 0]))
    for i, (x, z, yaw) in enumerate([(-20, 63, 180), (44, 62.5, 160), (63, 10, -90)]):
        parts.append(look(f"Forklift{i}", "props/yard.glb", "Forklift", pos=[x, 0, z], rot=[0, yaw, 0]))
    for i, (x, z) in enumerate([(-50, -63), (50, -63), (-63, -20), (63, 20)]):
        parts.append(look(f"Lamp{i}", "props/city.glb", "LampPost", pos=[x, 0, z]))
    return parts


def mission_ui():
    gm = "GameManager22"

    def press(name):
        return [(gm, "GamePlayFunc", name)]

    # The HUD keeps the top row clear for the banner (50 units) and the
    # bottom corners for the driving controls: the engine and horn buttons
    # stand above the pedals, every button a finger wide.
    hud = widget("HUD", stretch=True, children=[
        widget("Score", anchor=(0, 1), pos=(24, -80), size=(200, 60), pivot=(0, 1),
               components=[image((0, 0, 0, 0.55), "Panel")],
               children=[label("Caption", "SCORE", anchor=(0.3, 0.5), size=(100, 40), font=22),
                         widget("Value", anchor=(0.75, 0.5), size=(90, 50), components=[text("0", 32)])]),
        widget("TimeCounter", anchor=(0.5, 1), pos=(0, -110), size=(220, 64), active=False,
               portrait=upright(pos=(0, -184)),
               components=[image((0, 0, 0, 0.55), "Panel"),
                           {"type": "MissionClock", "label": "Canvas/HUD/TimeCounter/Time"}],
               children=[widget("Time", stretch=True, components=[text("00:00", 40, (1, 0.95, 0.6, 1))])]),
        label("StartText", "Start the engine, then deliver to the green bay", anchor=(0.5, 1), pos=(0, -170),
              size=(900, 40), font=24, portrait=upright(pos=(0, -250), size=(640, 70))),
        button("EngineStart", "START ENGINE", [(gm, "offbutton", None)], anchor=(0.5, 0), pos=(0, 360), size=(320, 96),
               pivot=(0.5, 0), colour="green"),
        button("Horn", "HORN", [(gm, "HornSound", None)], anchor=(1, 0), pos=(-24, 360), size=(120, 96), pivot=(1, 0),
               colour="orange", portrait=upright(pos=(-24, 480))),
        button("Pause", "II", press("Pause"), anchor=(1, 1), pos=(-24, -74), size=(96, 96), pivot=(1, 1), colour="grey",
               font=36),
        view_button("Canvas/HUD/ViewButton", pos=(-144, -74)),
        sensor_strip("Canvas/HUD/Sensors", pos=(0, -240)),
    ])
    instructions = panel("InstructionPanel", [
        label("Title", "TRUCK MISSION", pos=(0, 180), size=(800, 80), font=56, color=(1, 0.85, 0.2, 1),
              portrait=upright(size=(680, 80))),
        label("Body", "Drive the truck to the green bay and stop inside it before the time runs out.",
              pos=(0, 80), size=(900, 90), font=30, portrait=upright(pos=(0, 60), size=(640, 120))),
        button("Skip", "GOT IT", press("Skip"), pos=(0, -60), colour="green", portrait=upright(pos=(0, -100)))],
        active=True)
    pause = panel("PausePanel", [
        label("Title", "PAUSED", pos=(0, 230), size=(600, 80), font=60),
        button("Resume", "RESUME", press("Resume"), pos=(0, 110), colour="green"),
        button("Restart", "RESTART", press("Restart"), pos=(0, -10), colour="orange"),
        button("Menu", "MENU", press("Menu"), pos=(0, -130), colour="grey"),
        sensor_switch("Canvas/PausePanel/Sensors", pos=(0, -250))])
    win = panel("WinPanel", [
        label("Title", "DELIVERED!", pos=(0, 200), size=(800, 90), font=60, color=(0.4, 1, 0.5, 1),
              portrait=upright(size=(680, 90))),
        button("Next", "NEXT MISSION", press("Next"), pos=(0, 60), colour="green"),
        button("Restart", "PLAY AGAIN", press("Restart"), pos=(0, -60), colour="orange"),
        button("Menu", "MENU", press("Menu"), pos=(0, -180), colour="grey")])
    failed = panel("FailedPanel", [
        label("Title", "MISSION FAILED", pos=(0, 200), size=(800, 90), font=60, color=(1, 0.4, 0.35, 1),
              portrait=upright(size=(680, 90))),
        button("Restart", "TRY AGAIN", press("Restart"), pos=(0, 40), colour="orange"),
        button("Menu", "MENU", press("Menu"), pos=(0, -80), colour="grey")])
    return canvas("Canvas", [hud, instructions, pause, win, failed])


def mission_scene(count):
    gm = {"type": "GameManager22",
          "Levels": [f"Levels/Level{n}" for n in range(count)],
          "Trucks": [f"Trucks/{name}" for name, *_ in TRUCKS],
          "Truck1aroows": "Env/ArrowSign1", "Truck2Aroows": "Env/ArrowSign2", "Env": "Env",
          "Win_Panel": "Canvas/WinPanel", "Failed_Panel": "Canvas/FailedPanel", "PausePanal": "Canvas/PausePanel",
          "InstructionPanal": "Canvas/InstructionPanel", "EngineStartButtonOFF": "Canvas/HUD/EngineStart",
          "driveButtons": "DriveCanvas", "MyText": "Canvas/HUD/Score/Value", "StartText": "Canvas/HUD/StartText",
          "TimeCounrterdisable": "Canvas/HUD/TimeCounter", "horn": "HornSource"}
    objects = [
        looks.sun("truck yard"),
        env(),
        obj("Levels", children=[prefab(f"levels/truck/Level{n}", f"Level{n}", active=False) for n in range(count)]),
        obj("Trucks", children=[prefab(f"trucks/{name}", name, active=False, overrides=[
            {"path": "ChaseCamera", "type": "ChaseCamera", "field": "playerVehicle", "value": f"Trucks/{name}"}],
            children=effects.driving(f"trucks/{name}")) for name, *_ in TRUCKS]),
        obj("DriveCanvas", components=[{"type": "DrivingControls"}]),
        parking_sensors("Canvas/HUD/Sensors"),
        obj("HornSource", components=[{"type": "AudioSource", "clip": "Horn"}]),
        obj("Music", components=[{"type": "AudioSource", "clip": "GameMusic", "loop": True, "volume": 0.4,
                                  "playOnAwake": True}]),
        obj("GameManager22", components=[gm]),
        mission_ui(),
    ]
    return assets.asset_file({"objects": objects})


# The menus' studio light (as the garage of the mode selection): no sun
# disc, no fog, a dark blue sky.
STUDIO = {"type": "Environment", "skyColor": [0.07, 0.1, 0.18, 1], "horizonColor": [0.13, 0.17, 0.27, 1],
          "groundColor": [0.05, 0.06, 0.1, 1], "fogColor": [0.13, 0.17, 0.27, 0], "sunSize": 0,
          "ambientSky": [0.52, 0.55, 0.62, 1], "ambientGround": [0.26, 0.26, 0.3, 1]}


def showroom_truck(truck):
    """A truck standing on the turntable: its drawn parts only (the prefab
    would bring a body, a controller and a camera of its own)."""
    _, paint, _, scale, shape = truck
    return obj("Truck", pos=[0, 0.05, 0], rot=[0, 215, 0], children=truck_looks(paint, scale, shape))


def menu_scene(count):
    # A row of missions on a screen on its side, two columns upright.
    rows = (count + 1) // 2
    buttons = []
    for n in range(count):
        row, col = divmod(n, 2)
        upright_x = (col - 0.5) * 324 if n < count - count % 2 else 0  # an odd last one in the middle
        buttons.append(button(f"Level{n + 1}", f"MISSION {n + 1}", [("MenuManager", "Levels", n)],
                              pos=(188 * (n - (count - 1) / 2), 0), size=(164, 140), colour="blue", font=30,
                              portrait=upright(pos=(upright_x, 165 * ((rows - 1) / 2 - row)), size=(300, 140))))
    objects = [
        obj("MenuManager", components=[{"type": "MenuManager", "LevelSelectionPanel": "Canvas/LevelSelectionPanel",
                                        "LoadingPanel": "Canvas/LoadingPanel"}]),
        obj("Back", components=[{"type": "SceneButton"}]),
        # The garage stage of the other menus, with the first truck on its
        # turntable behind the mission buttons.
        obj("Camera", pos=[0, 2.2, -10.5], rot=[6, 0, 0],
            components=[{"type": "Camera", "clearColor": [0.07, 0.1, 0.18, 1], "fieldOfView": 55},
                        STUDIO, {"type": "AudioListener"}]),
        obj("Sun", rot=[50, -30, 0], components=[{"type": "Light", "intensity": 1.0}]),
        obj("Floor", pos=[0, -0.1, 0], scale=[30, 0.2, 30],
            components=[{"type": "Renderer", "mesh": "box", "material": "ShowroomFloor"}]),
        obj("Turntable", pos=[0, 0, 0], components=[{"type": "Renderer", "model": "models/showroom.glb",
                                                     "node": "Stage"}]),
        obj("Backdrop", children=[
            obj("Room", components=[{"type": "Renderer", "model": "models/showroom.glb", "node": "Room"}]),
            obj("Lamps", components=[{"type": "Renderer", "model": "models/showroom.glb", "node": "Lamps"}])]),
        showroom_truck(TRUCKS[0]),
        obj("Music", components=[{"type": "AudioSource", "clip": "MenuMusic", "loop": True, "volume": 0.5,
                                  "playOnAwake": True}]),
        canvas("Canvas", [
            panel("LevelSelectionPanel", [
                label("Title", "TRUCK MISSIONS", anchor=(0.5, 1), pos=(0, -110), size=(900, 90), font=64,
                      color=(1, 0.85, 0.2, 1), portrait=upright(size=(680, 90))),
                label("Hint", "Pick a delivery", anchor=(0.5, 1), pos=(0, -170), size=(600, 50), font=30),
                widget("Buttons", size=(188 * count, 160), portrait=upright(size=(620, 165 * rows)),
                       children=buttons),
                button("BackButton", "BACK", [("Back", "LoadScene", "ModeSelection")], anchor=(0, 0), pos=(24, 24),
                       size=(200, 96), pivot=(0, 0), colour="grey")], color=(0.08, 0.12, 0.22, 0.75), active=True),
            panel("LoadingPanel", [label("Text", "LOADING MISSION...", size=(800, 80), font=50)],
                  color=(0, 0, 0, 1)),
        ]),
    ]
    return assets.asset_file({"objects": objects})


def build_all():
    for name, paint, mass, scale, shape in TRUCKS:
        write(f"prefabs/trucks/{name}.json", truck_prefab(name, paint, mass, scale, shape))
    lv = levels()
    for n, data in enumerate(lv):
        write(f"prefabs/levels/truck/Level{n}.json", data)
    write("scenes/TruckMission.json", mission_scene(len(lv)))
    write("scenes/TruckMenu.json", menu_scene(len(lv)))
