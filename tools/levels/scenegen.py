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

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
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


def text(value, size=32, color=(1, 1, 1, 1)):
    return {"type": "Text", "text": value, "fontSize": float(size), "color": [float(c) for c in color]}


def widget(name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False, active=None,
           components=None, children=None):
    comps = [rect(anchor, pos, size, pivot, stretch)] + (components or [])
    return obj(name, active=active, components=comps, children=children)


def label(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 60), font=32, color=(1, 1, 1, 1), active=None):
    return widget(name, anchor, pos, size, active=active, components=[text(value, font, color)])


def panel(name, children, color=(0.03, 0.05, 0.09, 0.82), active=False, size=None):
    """A full-screen panel that blocks touches to what lies under it."""
    if size:
        return widget(name, size=size, active=active, components=[image(color, "Panel", raycast=True)],
                      children=children)
    return widget(name, stretch=True, active=active, components=[image(color, "Rect", raycast=True)],
                  children=children)


BUTTON_COLOURS = {
    "green": (0.16, 0.62, 0.33, 1),
    "blue": (0.15, 0.42, 0.78, 1),
    "orange": (0.93, 0.55, 0.12, 1),
    "red": (0.78, 0.2, 0.18, 1),
    "grey": (0.32, 0.35, 0.4, 1),
}


def button(name, caption, bindings, anchor=(0.5, 0.5), pos=(0, 0), size=(260, 72), colour="blue", font=30,
           sprite="Button", active=None):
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
    return widget(name, anchor, pos, size, active=active, components=comps, children=children)


def canvas(name, children, sort=0):
    return obj(name, components=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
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
