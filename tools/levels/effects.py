"""Particle effects on the vehicles: exhaust from the tail pipe, dust from
the rear wheels when they slide, and the damage smoke and fire over the
bonnet (shown by the damage behaviour as health falls). Placed from each
vehicle prefab's collider and wheels, so they sit right on every car.
"""
import json
import os

from scenegen import CONTENT, obj


def emitter(preset, rate, emitting=True):
    c = {"type": "ParticleEmitter", "preset": preset, "rate": rate}
    if not emitting:
        c["emitting"] = False
    return c


def _vehicle(prefab):
    with open(os.path.join(CONTENT, "prefabs", prefab + ".json")) as f:
        root = json.load(f)["object"]
    collider = next(c for c in root["components"] if c["type"] == "BoxCollider")
    wheels = next(c for c in root["components"] if c["type"] == "VehicleController")["wheelPositions"]
    return collider["size"], collider["center"], wheels


def driving(prefab):
    """Exhaust and the two rear wheels' dust of the vehicle `prefab`."""
    size, centre, wheels = _vehicle(prefab)
    rear = centre[2] - size[2] / 2
    # The pipe under the right of the rear bumper, its up axis turned to
    # blow backwards and a little up.
    out = [obj("Exhaust", pos=[size[0] * 0.28, 0.32, rear - 0.05], rot=[-78, 0, 0], scale=[0.08, 0.08, 0.08],
               components=[emitter("exhaust", 14)])]
    for side, (x, _, z) in (("L", wheels[2]), ("R", wheels[3])):
        out.append(obj("Dust" + side, pos=[x, 0.15, z], scale=[0.3, 0.2, 0.5], components=[emitter("dust", 45)]))
    return out


def damage():
    """The damage effects, hidden until health falls: smoke, then fire."""
    return [obj("Smoke", pos=[0, 1.3, 1.4], scale=[0.8, 0.3, 0.8], active=False, components=[emitter("smoke", 16)]),
            obj("Fire", pos=[0, 1.1, 1.5], scale=[0.5, 0.2, 0.5], active=False, components=[emitter("fire", 40)])]
