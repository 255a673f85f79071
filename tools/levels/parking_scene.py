"""Writes the parking gameplay of modes 1 and 2: the level prefabs
(levels/m1, levels/m2), the parked car and its five groups (parked/), and the
scenes "GamePlay" and "GamePlay2".
"""
import assets
import effects
import looks
import parking
import pieces as P
from scenegen import (box, button, canvas, image, label, look, marker, model, obj, panel, prefab, renderer, text,
                      widget, write)

VEHICLES = 6  # the showroom's line-up, vehicles/Car0..Car5, in its order

# Per mode: the manager, its field suffix, the damage class and the bay prefab.
MODES = {
    1: dict(scene="GamePlay", manager="GameManager", suffix="", damage="HitCaution", spot="level/ParkingSpot",
            button_op="OnButtonClick", revive="revive", ground="LotAsphalt", folder="m1", world="car park",
            objective="Drive into the yellow bay, lined up with the arrow. Mind the walls: every knock costs health."),
    2: dict(scene="GamePlay2", manager="GameManger2", suffix="2", damage="hitcausoin2", spot="level/ParkingSpot2",
            button_op="OnButtonClick2", revive="revive2", ground="LotDock",
            folder="m2", world="harbour",
            objective="Park in the marked bay on the dock, nose along the arrow, before the clock runs out."),
}


def parked_car_prefab(name, shape):
    """A parked car: a drivable car's model without its sign or light bar,
    in a paint the level chooses (an override of "Body"), on one static box."""
    path = f"cars/{shape}.glb"
    parts = [look("Body", path, "Body", material="PaintBlue"), look("Trim", path, "Trim"),
             look("BrakeLights", path, "BrakeLights"), look("ReverseLights", path, "ReverseLights")]
    parts.append(look("Wheels", path, "Wheels"))  # all four, where the model puts them
    return assets.asset_file({"object": obj(
        name, tag="ParkedCar",
        components=[{"type": "BoxCollider", "size": [1.8, 1.5, 4.4], "center": [0, 0.75, 0]}],
        children=parts)})


def group_prefab(number, cars):
    children = [P.parked_car(f"Car{i}", x, z, yaw, parking.PAINTS[(i + number) % len(parking.PAINTS)])[0]
                for i, (x, z, yaw) in enumerate(cars)]
    # The painted row the cars stand in.
    return assets.asset_file({"object": obj(f"Group{number}", children=children)})


def level_prefab(mode, lv):
    m = MODES[mode]
    sx, sy, sz, syaw = lv.start
    bx, by, bz, byaw = lv.bay
    children = [marker("PlayerPos", [sx, sy + 0.3, sz], syaw),
                prefab(m["spot"], "Bay", pos=[bx, by, bz], rot=[0, byaw, 0], tag="FinalParking" if lv.gates else None,
                       overrides=[{"path": "", "type": "ParkingSpotTrigger" if mode == 1 else "parkingspot2",
                                   "field": "MinDist" + m["suffix"], "value": lv.min_dist}])]
    children += [piece for piece, _ in lv.pieces]
    children += level_objects(lv)
    # The level's number on a sign beside the start, so each drive is told apart.
    children.append(obj("Sign", pos=[sx - 5, 0, sz + 9], rot=[0, syaw, 0], children=[
        look("Post", "props/city.glb", "SignPost"),
        obj("Plate", pos=[0, 2.6, 0], scale=[1.4, 0.9, 0.08], components=[renderer(f"LotPlate{lv.number}")])]))
    components = [{"type": "LevelTimeLimit", "seconds": float(lv.seconds)}]
    if lv.route:
        components.append({"type": "RouteHint", "points": [[x, 0, z] for x, z in lv.route],
                           "reverseFrom": lv.reverse_from, "shuttleRoom": lv.shuttle_room})
    return assets.asset_file({
        "textures": dict(assets.TEXTURES, **{f"LotDigits{lv.number}": {"source": f"digits:{lv.number + 1}"}}),
        "materials": dict(assets.MATERIALS, **{f"LotPlate{lv.number}": {"color": [1, 1, 1, 1],
                                                                       "mainTexture": f"LotDigits{lv.number}",
                                                                       "unlit": True}}),
        "object": obj(f"Level{lv.number}", components=components, children=children)})


def level_objects(lv):
    """The level's route, barrier gate, lifts, walkers and intro cameras.
    What they reach outside the level (the driving controls, the chase
    camera, the route arrow) is filled in by the scene: scene_overrides."""
    out = []
    if lv.gates:
        gates = [prefab("level/CheckpointGate", f"Gate{i + 1}", pos=[x, 0, z], rot=[0, yaw, 0])
                 for i, (x, z, yaw) in enumerate(lv.gates)]
        out.append(obj("Route", components=[
            {"type": "CheckpointSystem"},
            {"type": "CheckpointController", "CheckpointsList": [f"Route/Gate{i + 1}" for i in range(len(gates))],
             "mat1": "LevelGateIdle", "mat2": "LevelGateCurrent"}], children=gates))
        # Driving off the start shows the route arrow above the car (a
        # one-shot link: it switches the arrow's look on and goes).
        sx, _, sz, syaw = lv.start
        fx, fz = parking.heading(syaw)
        out.append(obj("ArrowSwitch", pos=[sx + 5 * fx, 0, sz + 5 * fz], rot=[0, syaw, 0], components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [8, 3, 4], "center": [0, 1.5, 0]},
            {"type": "checkpointcollect", "NextCheckPoint": None}]))
    if lv.barrier:
        x, z, yaw = lv.barrier
        out.append(prefab("level/BarrierGate", "Barrier", pos=[x, 0, z], rot=[0, yaw, 0]))
    for i, (x, z, yaw) in enumerate(lv.lifts):
        out.append(prefab("level/Lift", f"Lift{i}", pos=[x, 0, z], rot=[0, yaw, 0]))
    for i, (x, z, yaw) in enumerate(lv.walkers):
        out.append(prefab("level/Walker", f"Walker{i}", pos=[x, 0, z], rot=[0, yaw, 0]))
    if lv.intro:
        # Raised so the "LevelCamera" starter hangs above the tallest car.
        out.append(prefab("level/IntroCameras", "Intro", pos=[lv.intro[0], 1.5, lv.intro[1]]))
    return out


def scene_overrides(lv):
    """Fields of the level's objects that point at the scene's own objects."""
    out = []
    if lv.gates:
        out.append({"path": "ArrowSwitch", "type": "checkpointcollect", "field": "NextCheckPoint",
                    "value": "DriveCamera/Arrow/Look"})
    if lv.barrier:
        out.append({"path": "Barrier", "type": "BarrierTrigger", "field": "Controls", "value": "DriveCanvas"})
    if lv.intro:
        out += [{"path": "Intro/Sequence", "type": "playercamerascrips", "field": "driveCamera", "value": "DriveCamera"},
                {"path": "Intro/Sequence", "type": "playercamerascrips", "field": "driveCanvas", "value": "DriveCanvas"}]
    return out


# Beyond the fences (58 m out): the city's blocks round the lot in mode 1, the
# quay, its cranes and the container stacks in mode 2. Only looks: nothing
# out there can be reached.
def city(parts):
    parts.append(P.ring("Outskirts", 70, 210, -0.02, "LotAsphalt"))
    for name, x, z, w, d in [("N", 0, 64, 132, 9), ("S", 0, -64, 132, 9), ("E", 64, 0, 9, 120), ("W", -64, 0, 9, 120)]:
        parts.append(box("Pavement" + name, [x, 0.08, z], [w, 0.16, d], "LotPavement", solid=False))
    # The blocks of flats and offices round the lot, and the street's trees,
    # lamps and benches: one model (tools/art/city.py).
    parts.append(look("City", "world/city.glb", "Blocks"))
    # The painted bays of the parked rows and arrows along the lanes.
    for n, x in enumerate(range(-33, 34, 6)):
        parts.append(box(f"BayN{n}", [x, 0.01, 44.5], [0.12, 0.02, 5.0], "LotLine", solid=False))
        parts.append(box(f"BayS{n}", [x, 0.01, -46.0], [0.12, 0.02, 5.0], "LotLine", solid=False))
    for n, z in enumerate(range(-30, 31, 6)):
        parts.append(box(f"BayE{n}", [44.5, 0.01, z + 3], [5.0, 0.02, 0.12], "LotLine", solid=False))
        parts.append(box(f"BayW{n}", [-44.5, 0.01, z + 3], [5.0, 0.02, 0.12], "LotLine", solid=False))
    for n, (x, z, yaw) in enumerate([(-20, 52, 90), (20, 52, 90), (-20, -53, -90), (20, -53, -90),
                                     (51, -20, 0), (51, 20, 0), (-51, -20, 180), (-51, 20, 180)]):
        parts.append(look(f"LaneArrow{n}", "props/markings.glb", "Arrow", pos=[x, 0, z], rot=[0, yaw, 0]))


HARBOUR_STACKS = [  # x, z, yaw, count along, high
    (-75, -40, 0, 4, 3), (-75, 10, 0, 3, 2), (75, -35, 0, 4, 2), (75, 20, 0, 3, 3), (-30, -75, 90, 4, 2),
    (30, -75, 90, 3, 3)]
CONTAINER_PAINTS = ["LotContainerRed", "LotContainerBlue", "LotContainerGreen", "LotContainerGrey",
                    "LotContainerOrange"]


def harbour(parts, solid):
    # The sea beyond the quay (the ground's north edge, 70 m out) and the
    # docks round the other three sides.
    parts.append(box("Water", [0, -0.6, 75], [200, 1, 30], "LotWater", solid=False))
    parts.append(box("Sea", [0, -0.62, 175], [420, 1, 190], "LotWater", solid=False))
    parts.append(box("DocksSouth", [0, -0.52, -140], [420, 1, 140], "LotDock", solid=False))
    for side in (-1, 1):
        parts.append(box(f"Docks{'WE'[side > 0]}", [side * 140, -0.52, 0], [140, 1, 140], "LotDock", solid=False))
    parts.append(box("QuayEdge", [0, 0.02, 69.4], [140, 0.04, 0.8], "LotBayLine", solid=False))
    for n, x in enumerate(range(-60, 61, 12)):
        parts.append(look(f"Bollard{n}", "props/harbour.glb", "MooringBollard", pos=[x, 0, 68.6]))
    for n, x in enumerate((-38, 6, 46)):
        parts.append(look(f"Crane{n}", "props/harbour.glb", "Crane", pos=[x, 0, 64]))
    for n, (x, z) in enumerate([(-30, 84), (18, 96), (60, 80)]):
        parts.append(look(f"Buoy{n}", "props/harbour.glb", "Buoy", pos=[x, -0.1, z]))
    # The stacks beyond the fences, and a second tier on the yard's own boxes.
    k = 0
    for n, (x, z, yaw, count, high) in enumerate(HARBOUR_STACKS):
        for i in range(count):
            for j in range(high):
                along = (i - (count - 1) / 2) * 2.7
                px, pz = (x + along, z) if yaw == 0 else (x, z + along)
                parts.append(P.container(f"Stack{n}_{i}_{j}", px, pz, yaw, CONTAINER_PAINTS[(k * 7) % 5],
                                         y=1.3 + 2.6 * j, solid=False)[0])
                k += 1
    # Old rusting sheds along the docks to the south.
    for n, x in enumerate((-40, 40)):
        parts.append(P.building(f"Shed{n}", x, -98, 36, 16, 12, "LotRustShed"))
    for n, (x, z, yaw) in enumerate(solid):
        if n % 2 == 0:
            parts.append(P.container(f"Upper{n}", x, z, yaw, CONTAINER_PAINTS[(n + 3) % 5], y=3.9, solid=False)[0])


def environment(mode):
    m = MODES[mode]
    parts = [box("Ground", [0, -0.5, 0], [140, 1, 140], m["ground"], tag="Ground")]
    for name, x, z, w, d in [("North", 0, 58, 118, 1), ("South", 0, -58, 118, 1), ("East", 58, 0, 1, 118),
                             ("West", -58, 0, 1, 118)]:
        parts.append(P.tiled_box("Fence" + name, [x, 1.2, z], [w, 2.4, d], "LotBrick" if mode == 1 else "LotHazard",
                                 tag="Wall"))
    # Painted rows under the parked-car groups.
    line = "LotLine" if mode == 1 else "LotFadedLine"
    for i, z in enumerate((44.5, -46.0)):
        parts.append(box(f"Row{i}", [0, 0.01, z], [66, 0.02, 0.15], line, solid=False))
    for i, x in enumerate((-44.5, 44.5)):
        parts.append(box(f"Column{i}", [x, 0.01, 0], [0.15, 0.02, 62], line, solid=False))
    if mode == 1:
        for i, (x, z) in enumerate([(-52, -52), (52, -52), (-52, 52), (52, 52), (0, 52), (0, -52), (-52, 0), (52, 0)]):
            parts.append(P.tree(f"Tree{i}", x, z)[0])
        city(parts)
    else:
        colours = ["LotContainerRed", "LotContainerBlue", "LotContainerGreen"]
        solid = [(-52, -30, 0), (-52, 0, 0), (-52, 30, 0), (52, -30, 0), (52, 10, 0), (30, -53, 90), (-30, -53, 90)]
        for i, (x, z, yaw) in enumerate(solid):
            parts.append(P.container(f"Container{i}", x, z, yaw, colours[i % 3])[0])
        harbour(parts, solid)
    for i, (x, z) in enumerate([(-40, 0), (40, 0), (0, 40), (0, -40)]):
        parts.append(P.lamp(f"Lamp{i}", x, z)[0])
    return obj("Environment", children=parts)


def cars(mode):
    m = MODES[mode]
    s = m["suffix"]
    out = []
    for i in range(VEHICLES):
        path = f"Cars/Car{i}"
        damage = {"type": m["damage"], "CautionImg" + s: "Canvas/HUD/Caution", "HealthImg" + s: "Canvas/HUD/Health/Fill",
                  "PlayerHealth" + s: 100, "DmgRate" + s: 10, "SmokeFire" + s: [path + "/Smoke", path + "/Fire"]}
        out.append(prefab(f"vehicles/Car{i}", f"Car{i}", active=False, tag="Player", components=[damage],
                          children=effects.damage() + effects.driving(f"vehicles/Car{i}")))
    return obj("Cars", children=out)


def ui(mode):
    m = MODES[mode]
    gm, op = m["manager"], m["button_op"]

    def press(name):
        return [(gm, op, name)]

    hud = widget("HUD", stretch=True, children=[
        widget("TimeBox", anchor=(0.5, 1), pos=(0, -44), size=(220, 64), components=[image((0, 0, 0, 0.55), "Panel")],
               children=[widget("Time", stretch=True, components=[text("00:00", 40, (1, 0.95, 0.6, 1))])]),
        widget("Health", anchor=(0, 1), pos=(190, -100), size=(300, 30), components=[image((0.08, 0.08, 0.1, 0.8), "Panel")],
               children=[widget("Fill", stretch=True, size=(-6, -6), components=[
                   dict(image((0.85, 0.2, 0.2, 1), "Rect"), fillMethod="Horizontal")]),
                   widget("Caption", stretch=True, components=[text("HEALTH", 18)])]),
        widget("Caution", anchor=(0.5, 0.5), pos=(0, 160), size=(120, 120), active=False,
               components=[image((1, 0.75, 0.1, 0.95), "Panel")],
               children=[widget("Mark", stretch=True, components=[text("!", 80, (0.1, 0.1, 0.1, 1))])]),
        button("PauseButton", "II", press("Pause"), anchor=(1, 1), pos=(-60, -50), size=(80, 80), colour="grey", font=36),
    ])
    objective = panel("ObjectivePanel", [
        widget("Box", size=(760, 420), components=[image((0.1, 0.14, 0.22, 0.97), "Panel")], children=[
            label("Title", "OBJECTIVE", anchor=(0.5, 1), pos=(0, -50), size=(600, 60), font=44, color=(1, 0.85, 0.2, 1)),
            widget("ObjText", pos=(0, 20), size=(680, 180), components=[text("", 28)]),
            button("OkButton", "OK, LET'S GO", press("OkObj"), pos=(0, -140), size=(320, 80), colour="green")])])
    pause = panel("PausePanel", [
        label("Title", "PAUSED", pos=(0, 200), size=(600, 80), font=60),
        button("Resume", "RESUME", press("Resume"), pos=(0, 60), colour="green"),
        button("Restart", "RESTART", press("Restart"), pos=(0, -40), colour="orange"),
        button("MainMenu", "MAIN MENU", press("MainMenu"), pos=(0, -140), colour="grey")])
    links = [button(f"Promo{i}", f"MORE GAMES {i}", [(gm, "Links", f"Promo{i}")], anchor=(0.5, 0),
                    pos=(-300 + 300 * (i - 1), 60), size=(240, 56), colour="grey", font=22) for i in (1, 2, 3)]
    complete = panel("CompletePanel", [
        label("Title", "LEVEL COMPLETE!", pos=(0, 230), size=(800, 90), font=64, color=(0.4, 1, 0.5, 1)),
        label("RewardCaption", "COINS EARNED", pos=(0, 140), size=(500, 50), font=30),
        widget("Coins", pos=(0, 80), size=(400, 80), components=[text("0", 64, (1, 0.85, 0.2, 1))]),
        button("Next", "NEXT LEVEL", press("Next"), pos=(0, -30), colour="green"),
        button("Restart", "PLAY AGAIN", press("Restart"), pos=(0, -120), colour="orange"),
        button("MainMenu", "MAIN MENU", press("MainMenu"), pos=(0, -210), colour="grey")] + links)
    failed = panel("FailPanel", [
        widget("AdPanelText", pos=(0, 220), size=(800, 90), components=[text("Level Failed", 64, (1, 0.4, 0.35, 1))]),
        label("Hint", "Watch an ad to get back on the road", pos=(0, 140), size=(800, 40), font=26),
        button("Revive", "REVIVE", [(gm, m["revive"], None)], pos=(0, 50), colour="green"),
        button("Restart", "RESTART", press("Restart"), pos=(0, -50), colour="orange"),
        button("MainMenu", "MAIN MENU", press("MainMenu"), pos=(0, -150), colour="grey")])
    loading = panel("LoadingPanel", [label("Text", "LOADING...", size=(600, 80), font=50)], color=(0, 0, 0, 1))
    return canvas("Canvas", [hud, objective, pause, complete, failed, loading])


def scene(mode, levels):
    m = MODES[mode]
    s = m["suffix"]
    manager = {"type": m["manager"],
               "ObjectiveBg" + s: "Canvas/ObjectivePanel",
               "LevelCompletedBg" + s: "Canvas/CompletePanel",
               "LevelFailedBg" + s: "Canvas/FailPanel",
               "LevelPausedBg" + s: "Canvas/PausePanel",
               "LoadingBg" + s: "Canvas/LoadingPanel",
               "AllCars" + s: [f"Cars/Car{i}" for i in range(VEHICLES)],
               "IdleCarGroup" + s: [f"ParkedCars/Group{g}" for g in range(5)],
               "Levels" + s: [f"Levels/Level{lv.number}" for lv in levels],
               "ObjStr" + s: [m["objective"]],
               "ObjText" + s: "Canvas/ObjectivePanel/Box/ObjText",
               "CoinsText" + s: "Canvas/CompletePanel/Coins",
               "AdPanelText" + s: "Canvas/FailPanel/AdPanelText",
               "driveCamera": "DriveCamera"}
    objects = [
        looks.sun(m["world"]),
        environment(mode),
        obj("Levels", children=[prefab(f"levels/{m['folder']}/Level{lv.number}", f"Level{lv.number}", active=False,
                                       overrides=scene_overrides(lv) or None)
                                for lv in levels]),
        obj("ParkedCars", children=[prefab(f"parked/Group{g}", f"Group{g}", active=False) for g in range(5)]),
        cars(mode),
        # The route arrow rides in view above the car; its look is switched
        # on in the levels that have a checkpoint route.
        obj("DriveCamera", pos=[0, 4, -40], components=[{"type": "Camera", "fieldOfView": 60},
                                                        {"type": "ChaseCamera"}, {"type": "AudioListener"}],
            children=[prefab("level/CheckpointArrow", "Arrow", pos=[0, 0.9, 4.5])]),
        obj("DriveCanvas", components=[{"type": "DrivingControls"}]),
        prefab("ui/SoundManager", "SoundManager"),
        obj("CoinsManager", components=[{"type": "CoinsManager"}]),
        obj("Timer", components=[{"type": "Timer", "totalTimeSec": 90, "TimeText": "Canvas/HUD/TimeBox/Time"}]),
        obj(m["manager"], components=[manager]),
        ui(mode),
    ]
    return assets.asset_file({"objects": objects})


def build_all():
    for name, shape in P.PARKED_SHAPES.items():
        write(f"prefabs/parked/{name}.json", parked_car_prefab(name, shape))
    for number, cars_ in parking.groups().items():
        write(f"prefabs/parked/Group{number}.json", group_prefab(number, cars_))
    for mode in (1, 2):
        levels = parking.build(mode)
        for lv in levels:
            write(f"prefabs/levels/{MODES[mode]['folder']}/Level{lv.number}.json", level_prefab(mode, lv))
        write(f"scenes/{MODES[mode]['scene']}.json", scene(mode, levels))
