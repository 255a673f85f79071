"""The light and air of each world: the sun (its angle, colour, strength)
and the scene's Environment (sky gradient, fog, hemisphere ambient), after
the palettes of ART.md. Colours are sRGB as a colour picker shows them.

    sun("car park")  ->  the "Sun" object of a gameplay scene
"""
from scenegen import obj

WORLDS = {
    # Mode 1: clear blue, light haze.
    "car park": dict(
        rot=[48, -30, 0], color=[1.0, 0.96, 0.88, 1], intensity=1.05,
        sky=[0.33, 0.56, 0.88, 1], horizon=[0.74, 0.84, 0.94, 1], ground=[0.46, 0.48, 0.5, 1],
        fog=[0.74, 0.84, 0.94, 0.55], fog_start=70, fog_end=330,
        ambient_sky=[0.6, 0.67, 0.78, 1], ambient_ground=[0.37, 0.35, 0.32, 1]),
    # Mode 2: grey-blue, sea mist.
    "harbour": dict(
        rot=[42, -40, 0], color=[0.96, 0.96, 0.93, 1], intensity=0.9,
        sky=[0.5, 0.59, 0.7, 1], horizon=[0.73, 0.78, 0.82, 1], ground=[0.5, 0.54, 0.57, 1],
        fog=[0.73, 0.78, 0.82, 0.85], fog_start=35, fog_end=230,
        ambient_sky=[0.62, 0.67, 0.74, 1], ambient_ground=[0.38, 0.4, 0.42, 1]),
    # Mode 3: bright and warm.
    "course": dict(
        rot=[55, 20, 0], color=[1.0, 0.94, 0.8, 1], intensity=1.15,
        sky=[0.4, 0.65, 0.95, 1], horizon=[0.95, 0.88, 0.74, 1], ground=[0.63, 0.56, 0.43, 1],
        fog=[0.95, 0.88, 0.74, 0.45], fog_start=90, fog_end=400,
        ambient_sky=[0.64, 0.69, 0.78, 1], ambient_ground=[0.5, 0.43, 0.32, 1]),
    # Truck yards: late afternoon, a lower and warmer sun.
    "truck yard": dict(
        rot=[32, 35, 0], color=[1.0, 0.8, 0.56, 1], intensity=1.1,
        sky=[0.36, 0.49, 0.74, 1], horizon=[0.98, 0.76, 0.52, 1], ground=[0.5, 0.43, 0.37, 1],
        fog=[0.95, 0.76, 0.56, 0.6], fog_start=60, fog_end=300,
        ambient_sky=[0.56, 0.56, 0.65, 1], ambient_ground=[0.43, 0.34, 0.27, 1]),
}


def environment(world):
    w = WORLDS[world]
    return {"type": "Environment", "skyColor": w["sky"], "horizonColor": w["horizon"], "groundColor": w["ground"],
            "fogColor": w["fog"], "fogStart": w["fog_start"], "fogEnd": w["fog_end"],
            "ambientSky": w["ambient_sky"], "ambientGround": w["ambient_ground"]}


def sun(world, rot=None):
    """The scene's sun with the world's Environment beside it."""
    w = WORLDS[world]
    light = {"type": "Light", "color": w["color"], "intensity": w["intensity"], "ambient": w["ambient_sky"]}
    return obj("Sun", rot=rot or w["rot"], components=[light, environment(world)])
