"""Level pieces shared by the gameplay scenes: walls, cones, ramps, parked
cars, bays, finish gates. Each returns (object, footprints) where a
footprint (cx, cz, hx, hz) is the ground area the piece takes, in the level
object's frame, for the overlap checks of the level scripts.
"""
import math

from scenegen import box, obj, prefab, renderer

CAR_HALF = (1.0, 2.3)  # a parked car's footprint, half width and half length


def footprint(x, z, w, d, yaw=0.0):
    """Axis-aligned half extents of a w x d rectangle turned by yaw degrees."""
    c, s = abs(math.cos(math.radians(yaw))), abs(math.sin(math.radians(yaw)))
    return (x, z, (w * c + d * s) / 2, (w * s + d * c) / 2)


def wall(name, x, z, w, d, h=1.6, yaw=0.0, material="LotWall", tag="Wall"):
    return box(name, [x, h / 2, z], [w, h, d], material, tag=tag, rot=[0, yaw, 0]), [footprint(x, z, w, d, yaw)]


def kerb(name, x, z, w, d, yaw=0.0):
    # Low enough to bump into, not to drive over: it costs health like a wall.
    return box(name, [x, 0.12, z], [w, 0.24, d], "LotKerb", tag="Kerb", rot=[0, yaw, 0]), [footprint(x, z, w, d, yaw)]


def cone(name, x, z, tag="Cone"):
    # A cone: a tapered look from two boxes, one collider.
    return obj(name, pos=[x, 0, z], tag=tag, components=[{"type": "BoxCollider", "size": [0.5, 0.8, 0.5],
                                                          "center": [0, 0.4, 0]}],
               children=[obj("Base", pos=[0, 0.05, 0], scale=[0.55, 0.1, 0.55], components=[renderer("LotCone")]),
                         obj("Body", pos=[0, 0.4, 0], scale=[0.3, 0.7, 0.3],
                             components=[renderer("LotCone", "cylinder")])]), [footprint(x, z, 0.6, 0.6)]


def barrel(name, x, z, tag="Hurdles", material="TorvaneProps"):
    return obj(name, pos=[x, 0.5, z], scale=[0.9, 1.0, 0.9], tag=tag,
               components=[renderer(material, "cylinder"), {"type": "CylinderCollider", "radius": 0.5, "height": 1}]), \
        [footprint(x, z, 1.0, 1.0)]


def barrier(name, x, z, w, yaw=0.0, material="LotBarrier", tag="Wall"):
    return box(name, [x, 0.5, z], [w, 1.0, 0.4], material, tag=tag, rot=[0, yaw, 0]), [footprint(x, z, w, 0.4, yaw)]


def ramp(name, x, z, length, width, height, yaw=0.0, thickness=0.4):
    """A drivable slope rising along its forward axis from the ground at its
    low end to `height` at its high end; tagged "Ground" like every road."""
    a = math.asin(height / length)
    # Box centre below the middle of the top face, so the top face runs
    # from y=0 at the low end to y=height at the high end.
    cy = height / 2 - thickness / 2 * math.cos(a)
    dz = thickness / 2 * math.sin(a)
    ox, oz = dz * math.sin(math.radians(yaw)), dz * math.cos(math.radians(yaw))
    piece = box(name, [x + ox, cy, z + oz], [width, thickness, length], "LotRamp", tag="Ground",
                rot=[-math.degrees(a), yaw, 0])
    # The slope's ground length is length*cos(a); its footprint is what a car drives on, not an obstacle.
    return piece, []


def platform(name, x, z, w, d, height, yaw=0.0):
    """A raised deck (drivable, "Ground") whose top is at `height`."""
    return box(name, [x, height / 2, z], [w, height, d], "LotPlatform", tag="Ground", rot=[0, yaw, 0]), []


def parked_car(name, x, z, yaw=0.0, paint="PaintBlue", y=0.0):
    return prefab("parked/ParkedCar", name, pos=[x, y, z], rot=[0, yaw, 0],
                  overrides=[{"path": "Body", "type": "Renderer", "field": "material", "value": paint},
                             {"path": "Cabin", "type": "Renderer", "field": "material", "value": paint}]), \
        [footprint(x, z, CAR_HALF[0] * 2, CAR_HALF[1] * 2, yaw)]


def lamp(name, x, z):
    return obj(name, pos=[x, 0, z], tag="Wall",
               components=[{"type": "CylinderCollider", "radius": 0.15, "height": 6, "center": [0, 3, 0]}],
               children=[obj("Pole", pos=[0, 3, 0], scale=[0.25, 6, 0.25], components=[renderer("LotPole", "cylinder")]),
                         obj("Lamp", pos=[0, 6.1, 0.4], scale=[0.5, 0.2, 1.0], components=[renderer("LotLamp")])]), \
        [footprint(x, z, 0.4, 0.4)]


def tree(name, x, z):
    return obj(name, pos=[x, 0, z], tag="Wall",
               components=[{"type": "CylinderCollider", "radius": 0.3, "height": 3, "center": [0, 1.5, 0]}],
               children=[obj("Trunk", pos=[0, 1.2, 0], scale=[0.45, 2.4, 0.45], components=[renderer("LotTrunk", "cylinder")]),
                         obj("Crown", pos=[0, 3.3, 0], scale=[2.6, 2.6, 2.6], components=[renderer("LotTree", "sphere")])]), \
        [footprint(x, z, 2.6, 2.6)]


def bay_lines(width, length):
    """The painted outline of a bay: two sides and the far end, open toward
    the way in (local -Z)."""
    t, y = 0.15, 0.02
    return [obj("LineL", pos=[-width / 2, y, 0], scale=[t, 0.02, length], components=[renderer("LotBayLine")]),
            obj("LineR", pos=[width / 2, y, 0], scale=[t, 0.02, length], components=[renderer("LotBayLine")]),
            obj("LineEnd", pos=[0, y, length / 2], scale=[width + t, 0.02, t], components=[renderer("LotBayLine")]),
            obj("Floor", pos=[0, 0.01, 0], scale=[width - 0.2, 0.01, length - 0.2], components=[renderer("LotBayFloor")])]
