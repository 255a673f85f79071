"""Materials and textures of the gameplay scenes and their prefabs.

Every file that uses them carries the same table (identical definitions join
into one asset), next to the game's shared "common" asset file.
"""

TEXTURES = {
    "LotAsphaltTex": {"source": "checker:3b3d42,34363b"},
    "LotStripesTex": {"source": "stripes:f2f2f2,d8262a"},
    "LotHazardTex": {"source": "stripes:1c1c1c,f4c20d"},
    "LotBlackWhiteTex": {"source": "stripes:151515,f0f0f0"},
    "LotBlackYellowTex": {"source": "stripes:151515,f4c20d"},
    "LotRedWhiteTex": {"source": "stripes:d8262a,f0f0f0"},
    "LotTilesTex": {"source": "checker:5a6470,4f5863"},
    "LotSandTex": {"source": "checker:c9b27c,bfa772"},
    "LotDockTex": {"source": "checker:4c4f55,44474c"},
}

MATERIALS = {
    "LotAsphalt": {"color": [1, 1, 1, 1], "mainTexture": "LotAsphaltTex", "mainTextureScale": [40, 40]},
    "LotDock": {"color": [1, 1, 1, 1], "mainTexture": "LotDockTex", "mainTextureScale": [40, 40]},
    "LotKerb": {"color": [0.72, 0.72, 0.7, 1]},
    "LotWall": {"color": [0.55, 0.57, 0.6, 1]},
    "LotBrick": {"color": [0.62, 0.3, 0.22, 1]},
    "LotBarrier": {"color": [1, 1, 1, 1], "mainTexture": "LotStripesTex", "mainTextureScale": [4, 1]},
    "LotHazard": {"color": [1, 1, 1, 1], "mainTexture": "LotHazardTex", "mainTextureScale": [4, 1]},
    "LotCone": {"color": [0.96, 0.45, 0.08, 1]},
    "LotLine": {"color": [0.95, 0.95, 0.9, 1], "unlit": True},
    "LotBayLine": {"color": [0.98, 0.85, 0.15, 1], "unlit": True},
    "LotBayFloor": {"color": [0.2, 0.62, 0.3, 1]},
    "LotRamp": {"color": [0.45, 0.47, 0.5, 1]},
    "LotPlatform": {"color": [0.38, 0.4, 0.44, 1]},
    "LotGrass": {"color": [0.28, 0.52, 0.22, 1]},
    "LotWater": {"color": [0.12, 0.32, 0.55, 1]},
    "LotContainerRed": {"color": [0.72, 0.18, 0.14, 1]},
    "LotContainerBlue": {"color": [0.14, 0.32, 0.66, 1]},
    "LotContainerGreen": {"color": [0.16, 0.5, 0.3, 1]},
    "LotTree": {"color": [0.16, 0.4, 0.16, 1]},
    "LotTrunk": {"color": [0.4, 0.26, 0.14, 1]},
    "LotPole": {"color": [0.25, 0.26, 0.28, 1]},
    "LotLamp": {"color": [1, 0.95, 0.7, 1], "unlit": True},
    "LotMarker": {"color": [0.2, 0.8, 1, 1], "unlit": True},
    "LotFinish": {"color": [1, 1, 1, 1], "mainTexture": "LotBlackWhiteTex", "mainTextureScale": [6, 1]},
    "LotConfetti": {"color": [1, 0.3, 0.7, 1], "unlit": True},
    # Mode 3: the three ground looks, the fourth held back, and the props'
    # shared material whose texture the level number picks.
    "TorvaneGround1": {"color": [0.62, 0.64, 0.66, 1], "mainTexture": "LotTilesTex", "mainTextureScale": [30, 30]},
    "TorvaneGround2": {"color": [1, 1, 1, 1], "mainTexture": "LotSandTex", "mainTextureScale": [30, 30]},
    "TorvaneGround3": {"color": [1, 1, 1, 1], "mainTexture": "LotAsphaltTex", "mainTextureScale": [30, 30]},
    "TorvaneGround4": {"color": [0.3, 0.5, 0.25, 1]},
    "TorvaneProps": {"color": [1, 1, 1, 1], "mainTexture": "LotRedWhiteTex", "mainTextureScale": [2, 1]},
}


def tables(extra_textures=None):
    t = dict(TEXTURES)
    if extra_textures:
        t.update(extra_textures)
    return {"materials": MATERIALS, "textures": t}


def asset_file(obj):
    """A prefab or scene file with the common assets and this table."""
    d = {"assets": "common"}
    d.update(tables())
    d.update(obj)
    return d
