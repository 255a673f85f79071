"""Small builders for scene and prefab files: objects, boxes, UI widgets.

Everything returns plain dicts in the scene-file form (docs/SCENE_FORMAT.md);
the level scripts compose them and write JSON.
"""
import json
import os

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content"))


def obj(name, pos=None, rot=None, scale=None, tag=None, active=None, components=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(float(v), 3) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def prefab(path, name, pos=None, rot=None, tag=None, active=None, overrides=None, components=None, children=None):
    o = {"prefab": path, "name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 3) for v in rot]
    if overrides:
        o["overrides"] = overrides
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(material, mesh="box"):
    return {"type": "Renderer", "mesh": mesh, "material": material}


def model(path, node="", material=None):
    """A renderer of a model made by tools/art/ ("props/city.glb" under
    content/models/), in its own materials unless `material` paints it."""
    r = {"type": "Renderer", "model": "models/" + path}
    if node:
        r["node"] = node
    if material:
        r["material"] = material
    return r


def look(name, path, node, pos=None, rot=None, material=None, active=None):
    """An object that only draws a model node."""
    return obj(name, pos=pos, rot=rot, active=active, components=[model(path, node, material)])


def box(name, pos, size, material, tag=None, rot=None, solid=True, trigger=False, mesh="box", active=None):
    """A box drawn and (when solid) collided at its object's scale."""
    comps = [renderer(material, mesh)]
    if solid or trigger:
        c = {"type": "BoxCollider"}
        if trigger:
            c["isTrigger"] = True
        comps.append(c)
    return obj(name, pos=pos, rot=rot, scale=size, tag=tag, components=comps, active=active)


def marker(name, pos, yaw=0.0, tag=None):
    return obj(name, pos=pos, rot=[0, yaw, 0], tag=tag)


# ---- UI -------------------------------------------------------------------

def upright(anchor=None, pos=None, size=None, pivot=None):
    """Where a widget goes on a screen held upright: only what changes."""
    p = {}
    if anchor is not None:
        p["anchorMin"] = [float(anchor[0]), float(anchor[1])]
        p["anchorMax"] = [float(anchor[0]), float(anchor[1])]
    if pivot is not None:
        p["pivot"] = [float(v) for v in pivot]
    if pos is not None:
        p["anchoredPosition"] = [float(v) for v in pos]
    if size is not None:
        p["sizeDelta"] = [float(v) for v in size]
    return p


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False, portrait=None, full=False):
    """`portrait`: an upright() placement; `full`: reaches the screen's edges,
    past the safe area (backdrops)."""
    r = {"type": "RectTransform"}
    if stretch:
        r["anchorMin"] = [0, 0]
        r["anchorMax"] = [1, 1]
        r["sizeDelta"] = [float(size[0]), float(size[1])] if size != (100, 100) else [0, 0]
    else:
        r["anchorMin"] = [float(anchor[0]), float(anchor[1])]
        r["anchorMax"] = [float(anchor[0]), float(anchor[1])]
        r["sizeDelta"] = [float(size[0]), float(size[1])]
    r["anchoredPosition"] = [float(pos[0]), float(pos[1])]
    r["pivot"] = [float(v) for v in (pivot if pivot else (0.5, 0.5))]
    if portrait:
        r["portrait"] = portrait
    if full:
        r["ignoreSafeArea"] = True
    return r


def image(color, sprite=None, raycast=False, fill=None):
    i = {"type": "Image", "color": [float(c) for c in color]}
    if sprite:
        i["sprite"] = sprite
    if raycast:
        i["raycastTarget"] = True
    if fill is not None:
        i["fillAmount"] = float(fill)
    return i


def text(value, size=32, color=(1, 1, 1, 1), upper=False):
    t = {"type": "Text", "text": value, "fontSize": float(size), "color": [float(c) for c in color]}
    if upper:
        t["upperCase"] = True
    return t


def widget(name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False, active=None,
           components=None, children=None, portrait=None, full=False):
    comps = [rect(anchor, pos, size, pivot, stretch, portrait, full)] + (components or [])
    return obj(name, active=active, components=comps, children=children)


def label(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 60), font=32, color=(1, 1, 1, 1), active=None,
          portrait=None):
    return widget(name, anchor, pos, size, active=active, components=[text(value, font, color)], portrait=portrait)


def panel(name, children, color=(0.03, 0.05, 0.09, 0.92), active=False, size=None, components=None):
    """A full-screen panel that blocks touches to what lies under it and
    dims it enough that no text beneath reads through."""
    if size:
        return widget(name, size=size, active=active, components=[image(color, "Panel", raycast=True)] +
                      (components or []), children=children)
    return widget(name, stretch=True, active=active, components=[image(color, "Rect", raycast=True)] +
                  (components or []), children=children, full=True)


BUTTON_COLOURS = {
    "green": (0.16, 0.62, 0.33, 1),
    "blue": (0.15, 0.42, 0.78, 1),
    "orange": (0.93, 0.55, 0.12, 1),
    "red": (0.78, 0.2, 0.18, 1),
    "grey": (0.32, 0.35, 0.4, 1),
}


def button(name, caption, bindings, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 96), colour="blue", font=30,
           sprite="Button", active=None, pivot=None, portrait=None):
    """A button with a background image and a caption; `bindings` are
    (target, op, arg) triples, arg None for none."""
    onclick = []
    for target, op, arg in bindings:
        b = {"target": target, "op": op}
        if arg is not None:
            b["arg"] = arg
        onclick.append(b)
    comps = [image(BUTTON_COLOURS[colour], sprite, raycast=True), {"type": "Button", "onClick": onclick}]
    children = [widget("Label", stretch=True, components=[text(caption, font)])]
    return widget(name, anchor, pos, size, pivot=pivot, active=active, components=comps, children=children,
                  portrait=portrait)


# ---- the vehicle kit's own HUD pieces -----------------------------------------

def view_button(path, anchor=(1, 1), pos=(-24, -194), pivot=(1, 1)):
    """The camera view button at `path` (its object's path in the scene),
    under the pause button: a press moves the chase camera on to its next
    view, as key C and the pad's Y do; its label names the view in use."""
    comps = [image(BUTTON_COLOURS["grey"], "Button", raycast=True),
             {"type": "Button", "onClick": [{"target": path, "op": "cycleView"}]},
             {"type": "CameraViewButton", "label": path + "/Name"}]
    children = [label("Caption", "VIEW", anchor=(0.5, 1), pos=(0, -18), size=(110, 28), font=18),
                label("Name", "CHASE", anchor=(0.5, 0), pos=(0, 28), size=(110, 36), font=24)]
    return widget(path.rsplit("/", 1)[-1], anchor, pos, (120, 96), pivot=pivot, components=comps, children=children)


def sensor_strip(path, anchor=(0.5, 1), pos=(0, -205)):
    """The parking sensors' distance strip at `path`, hidden until an
    obstacle is near; its bar fills as the obstacle comes nearer."""
    return widget(path.rsplit("/", 1)[-1], anchor, pos, (320, 64), active=False,
                  components=[image((0, 0, 0, 0.6), "Panel")],
                  children=[widget("Bar", anchor=(0.5, 0), pos=(0, 14), size=(296, 14),
                                   components=[image((1, 1, 1, 0.15), "Rect")],
                                   children=[widget("Fill", stretch=True, components=[
                                       dict(image((0.3, 0.85, 0.35, 1), "Rect", fill=0), fillMethod="Horizontal")])]),
                            label("Distance", "", anchor=(0.5, 1), pos=(0, -20), size=(300, 32), font=24)])


def parking_sensors(strip_path):
    """The kit's parking sensors of a gameplay scene, showing on the strip
    at `strip_path`, with their beep and steady tone."""
    return obj("ParkingSensors", components=[
        {"type": "ParkingSensors", "strip": strip_path, "fill": strip_path + "/Bar/Fill",
         "label": strip_path + "/Distance", "beep": "ParkingSensors/Beep", "tone": "ParkingSensors/Tone"}],
        children=[obj("Beep", components=[{"type": "AudioSource", "clip": "SensorBeep", "volume": 0.6}]),
                  obj("Tone", components=[{"type": "AudioSource", "clip": "SensorTone", "loop": True,
                                           "volume": 0.5}])])


def car_kit(path, beeper=False):
    """The vehicle kit's lamps and noises for the car at `path` ("" inside
    the car's own prefab): components for it (brake and reverse lights,
    tyre squeal, knocks, and a reverse beeper for trucks) and the child
    holding the noises' sources."""
    at = path + "/Noises/" if path else "Noises/"
    sounds = {"type": "VehicleSounds", "squeal": at + "Squeal", "crash": at + "Crash"}
    sources = [obj("Squeal", components=[{"type": "AudioSource", "clip": "TyreSqueal", "loop": True, "volume": 0}]),
               obj("Crash", components=[{"type": "AudioSource", "clip": "Crash"}])]
    if beeper:
        sounds["reverseBeeper"] = at + "ReverseBeeper"
        sources.append(obj("ReverseBeeper", components=[{"type": "AudioSource", "clip": "ReverseBeeper", "loop": True,
                                                          "volume": 0.5}]))
    return [{"type": "VehicleLights"}, sounds], obj("Noises", children=sources)


def sensor_switch(path, pos=(0, -240)):
    """The pause panel's switch of the parking sensors at `path`."""
    comps = [image(BUTTON_COLOURS["blue"], "Button", raycast=True),
             {"type": "Button", "onClick": [{"target": path, "op": "toggle"}]},
             {"type": "KitSettingSwitch", "setting": "parkingSensors", "onByDefault": True, "caption": "SENSORS",
              "label": path + "/Label"}]
    children = [widget("Label", stretch=True, components=[text("SENSORS: ON", 28)])]
    return widget(path.rsplit("/", 1)[-1], pos=pos, size=(300, 96), components=comps, children=children)


def canvas(name, children, sort=0):
    """A screen's UI: 720 units across the screen's shorter side, whichever
    way it is held."""
    return obj(name, components=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1,
                                  "sortOrder": sort}], children=children)


# ---- files ----------------------------------------------------------------

def write(relative, data):
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    return path


def boxes_overlap(a, b, margin=0.0):
    """Axis-aligned footprints (cx, cz, hx, hz) overlap on the ground plane."""
    return abs(a[0] - b[0]) < a[2] + b[2] + margin and abs(a[1] - b[1]) < a[3] + b[3] + margin
