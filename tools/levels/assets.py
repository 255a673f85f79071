"""Materials and textures of the gameplay scenes and their prefabs.

Every file that uses them carries the same table (identical definitions join
into one asset), next to the game's shared "common" asset file. Textures are
the PNGs tools/art/textures.py makes; models (tools/art/*.py) carry their own
materials and take one of these only where a level paints them (a container
red, a course's drums in the level's stripes).
"""

TEXTURES = {
    "LotAsphaltTex": {"source": "textures/asphalt.png"},
    "LotStripesTex": {"source": "textures/stripes_red.png"},
    "LotHazardTex": {"source": "textures/stripes_hazard.png"},
    "LotOrangeTex": {"source": "textures/stripes_orange.png"},
    "LotBlackWhiteTex": {"source": "stripes:151515,f0f0f0"},
    "LotBlackYellowTex": {"source": "stripes:151515,f4c20d"},
    "LotRedWhiteTex": {"source": "stripes:d8262a,f0f0f0"},
    "LotTilesTex": {"source": "textures/concrete.png"},
    "LotSandTex": {"source": "textures/sand.png"},
    "LotDockTex": {"source": "textures/concrete_wet.png"},
    "LotYardTex": {"source": "textures/concrete_cracked.png"},
    "LotConcreteTex": {"source": "textures/concrete.png"},
    "LotBrickTex": {"source": "textures/brick.png"},
    "LotKerbTex": {"source": "textures/kerb.png"},
    "LotGrassTex": {"source": "textures/grass.png"},
    "LotWaterTex": {"source": "textures/water.png"},
    "LotCarParkTex": {"source": "textures/carpark.png"},
    "LotCorrugatedTex": {"source": "textures/corrugated.png"},
    "LotWoodTex": {"source": "textures/wood.png"},
    "LotRustTex": {"source": "textures/rust.png"},
}

MATERIALS = {
    "LotAsphalt": {"color": [1, 1, 1, 1], "mainTexture": "LotAsphaltTex", "mainTextureScale": [40, 40]},
    "LotDock": {"color": [1, 1, 1, 1], "mainTexture": "LotDockTex", "mainTextureScale": [28, 28]},
    "LotYard": {"color": [1, 1, 1, 1], "mainTexture": "LotYardTex", "mainTextureScale": [26, 26]},
    "LotKerb": {"color": [1, 1, 1, 1], "mainTexture": "LotKerbTex"},
    "LotWall": {"color": [0.92, 0.92, 0.9, 1], "mainTexture": "LotConcreteTex"},
    "LotBrick": {"color": [1, 1, 1, 1], "mainTexture": "LotBrickTex"},
    "LotBarrier": {"color": [1, 1, 1, 1], "mainTexture": "LotStripesTex", "mainTextureScale": [4, 1]},
    "LotHazard": {"color": [1, 1, 1, 1], "mainTexture": "LotHazardTex", "mainTextureScale": [4, 1]},
    "LotCourseBarrier": {"color": [1, 1, 1, 1], "mainTexture": "LotOrangeTex"},
    "LotLine": {"color": [0.95, 0.95, 0.9, 1], "unlit": True},
    "LotFadedLine": {"color": [0.85, 0.75, 0.3, 1]},
    "LotBayLine": {"color": [0.98, 0.85, 0.15, 1], "unlit": True},
    "LotBayFloor": {"color": [0.2, 0.62, 0.3, 1]},
    "LotRamp": {"color": [0.85, 0.85, 0.83, 1], "mainTexture": "LotConcreteTex"},
    "LotPlatform": {"color": [1, 1, 1, 1], "mainTexture": "LotCarParkTex"},
    "LotWater": {"color": [1, 1, 1, 1], "mainTexture": "LotWaterTex", "mainTextureScale": [30, 5]},
    "LotPavement": {"color": [1, 1, 1, 1], "mainTexture": "LotConcreteTex", "mainTextureScale": [60, 2]},
    "LotContainerRed": {"color": [0.86, 0.3, 0.22, 1]},
    "LotContainerBlue": {"color": [0.25, 0.47, 0.8, 1]},
    "LotContainerGreen": {"color": [0.3, 0.64, 0.42, 1]},
    "LotContainerGrey": {"color": [0.76, 0.78, 0.8, 1]},
    "LotContainerOrange": {"color": [0.95, 0.56, 0.2, 1]},
    "LotMarker": {"color": [0.2, 0.8, 1, 1], "unlit": True},
    "LotRoof": {"color": [0.35, 0.36, 0.38, 1]},
    "LotShed": {"color": [0.78, 0.8, 0.82, 1], "mainTexture": "LotCorrugatedTex"},
    "LotRustShed": {"color": [1, 1, 1, 1], "mainTexture": "LotRustTex"},
    "LotPlanks": {"color": [1, 1, 1, 1], "mainTexture": "LotWoodTex"},
    # Mode 3: the three ground looks, the fourth held back, and the props'
    # shared material whose texture the level number picks.
    "TorvaneGround1": {"color": [0.95, 0.95, 0.95, 1], "mainTexture": "LotTilesTex", "mainTextureScale": [30, 30]},
    "TorvaneGround2": {"color": [1, 1, 1, 1], "mainTexture": "LotSandTex", "mainTextureScale": [40, 40]},
    "TorvaneGround3": {"color": [1, 1, 1, 1], "mainTexture": "LotAsphaltTex", "mainTextureScale": [40, 40]},
    "TorvaneGround4": {"color": [1, 1, 1, 1], "mainTexture": "LotGrassTex", "mainTextureScale": [30, 30]},
    "TorvaneProps": {"color": [1, 1, 1, 1], "mainTexture": "LotRedWhiteTex", "mainTextureScale": [2, 1]},
}

# Metres of wall one texture covers, by material: a wall's material is
# repeated to its own size (tiled()).
TILE_METRES = {
    "LotWall": (4.0, 2.0), "LotBrick": (2.0, 1.0), "LotKerb": (2.0, 0.24), "LotBarrier": (2.0, 1.0),
    "LotHazard": (2.0, 1.0), "LotCourseBarrier": (2.0, 1.0), "LotRamp": (4.0, 4.0), "LotPlatform": (6.0, 6.0),
    "LotShed": (3.0, 3.0), "LotRustShed": (4.0, 4.0), "LotPlanks": (1.2, 1.2),
}
TILED = {}


def tiled(material, length, height):
    """`material` repeated over a face `length` x `height` metres: a box's
    long faces show the texture at its size whatever the box's size."""
    # Repeats rounded to halves: near sizes share one material, and so a batch.
    tw, th = TILE_METRES[material]
    u, v = max(1.0, round(2 * length / tw) / 2), max(1.0, round(2 * height / th) / 2)
    name = f"{material}_{u:g}x{v:g}"
    TILED[name] = dict(MATERIALS[material], mainTextureScale=[u, v])
    return name


def used_materials(node, out=None):
    """Every material name a file's objects name."""
    out = set() if out is None else out
    if isinstance(node, dict):
        for k, v in node.items():
            if k in ("material", "value") and isinstance(v, str):
                out.add(v)
            else:
                used_materials(v, out)
    elif isinstance(node, list):
        for v in node:
            used_materials(v, out)
    return out


def tables(extra_textures=None):
    t = dict(TEXTURES)
    if extra_textures:
        t.update(extra_textures)
    return {"materials": MATERIALS, "textures": t}


def asset_file(obj):
    """A prefab or scene file with the common assets, this table and the
    tiled materials its objects use."""
    d = {"assets": "common"}
    d.update(tables())
    d.update(obj)
    used = used_materials(obj.get("object", obj.get("objects")))
    d["materials"] = dict(d["materials"], **{n: TILED[n] for n in sorted(used) if n in TILED})
    return d
