"""Level pieces shared by the gameplay scenes: walls, cones, ramps, parked
cars, bays, finish gates. Each returns (object, footprints) where a
footprint (cx, cz, hx, hz) is the ground area the piece takes, in the level
object's frame, for the overlap checks of the level scripts.
"""
import math

import assets
from scenegen import box, look, model, obj, prefab, renderer

CAR_HALF = (1.0, 2.3)  # a parked car's footprint, half width and half length


def footprint(x, z, w, d, yaw=0.0):
    """Axis-aligned half extents of a w x d rectangle turned by yaw degrees."""
    c, s = abs(math.cos(math.radians(yaw))), abs(math.sin(math.radians(yaw)))
    return (x, z, (w * c + d * s) / 2, (w * s + d * c) / 2)


def tiled_box(name, pos, size, material, **kw):
    """A box whose textured material repeats at the box's size (see
    assets.tiled): the long side faces show bricks, stripes or kerb blocks at
    their real size."""
    w, h, d = size
    return box(name, pos, size, assets.tiled(material, max(w, d), h), **kw)


def wall(name, x, z, w, d, h=1.6, yaw=0.0, material="LotWall", tag="Wall"):
    return tiled_box(name, [x, h / 2, z], [w, h, d], material, tag=tag, rot=[0, yaw, 0]), [footprint(x, z, w, d, yaw)]


def kerb(name, x, z, w, d, yaw=0.0):
    # Low enough to bump into, not to drive over: it costs health like a wall.
    return tiled_box(name, [x, 0.12, z], [w, 0.24, d], "LotKerb", tag="Kerb", rot=[0, yaw, 0]), \
        [footprint(x, z, w, d, yaw)]


def cone(name, x, z, tag="Cone"):
    return obj(name, pos=[x, 0, z], tag=tag, components=[{"type": "BoxCollider", "size": [0.5, 0.8, 0.5],
                                                          "center": [0, 0.4, 0]}],
               children=[look("Look", "props/city.glb", "Cone")]), [footprint(x, z, 0.6, 0.6)]


def barrel(name, x, z, tag="Hurdles", material="TorvaneProps"):
    # The drum is made at the unit size this object's scale expects; the
    # course's striped material paints it.
    return obj(name, pos=[x, 0.5, z], scale=[0.9, 1.0, 0.9], tag=tag,
               components=[model("props/course.glb", "Barrel", material),
                           {"type": "CylinderCollider", "radius": 0.5, "height": 1}]), \
        [footprint(x, z, 1.0, 1.0)]


def barrier(name, x, z, w, yaw=0.0, material="LotBarrier", tag="Wall"):
    return tiled_box(name, [x, 0.5, z], [w, 1.0, 0.4], material, tag=tag, rot=[0, yaw, 0]), \
        [footprint(x, z, w, 0.4, yaw)]


def ramp(name, x, z, length, width, height, yaw=0.0, thickness=0.4, material="LotRamp"):
    """A drivable slope rising along its forward axis from the ground at its
    low end to `height` at its high end; tagged "Ground" like every road."""
    a = math.asin(height / length)
    # Box centre below the middle of the top face, so the top face runs
    # from y=0 at the low end to y=height at the high end.
    cy = height / 2 - thickness / 2 * math.cos(a)
    dz = thickness / 2 * math.sin(a)
    ox, oz = dz * math.sin(math.radians(yaw)), dz * math.cos(math.radians(yaw))
    piece = tiled_box(name, [x + ox, cy, z + oz], [width, thickness, length], material, tag="Ground",
                      rot=[-math.degrees(a), yaw, 0])
    # The slope's ground length is length*cos(a); its footprint is what a car drives on, not an obstacle.
    return piece, []


def platform(name, x, z, w, d, height, yaw=0.0, material="LotPlatform"):
    """A raised deck (drivable, "Ground") whose top is at `height`."""
    return tiled_box(name, [x, height / 2, z], [w, height, d], material, tag="Ground", rot=[0, yaw, 0]), []


# The parked cars' shapes, all of the parked car's one collider size (4.4 m
# long, 1.8 m wide): the saloon fits it, the estate and the sports car nearly.
PARKED_SHAPES = {"ParkedCar": "saloon", "ParkedEstate": "estate", "ParkedSports": "sports"}


def parked_car(name, x, z, yaw=0.0, paint="PaintBlue", y=0.0):
    # The shape follows from the name, so a level keeps its look when others change.
    shape = list(PARKED_SHAPES)[sum(map(ord, name + paint)) % len(PARKED_SHAPES)]
    return prefab("parked/" + shape, name, pos=[x, y, z], rot=[0, yaw, 0],
                  overrides=[{"path": "Body", "type": "Renderer", "field": "material", "value": paint}]), \
        [footprint(x, z, CAR_HALF[0] * 2, CAR_HALF[1] * 2, yaw)]


def lamp(name, x, z):
    return obj(name, pos=[x, 0, z], tag="Wall",
               components=[{"type": "CylinderCollider", "radius": 0.15, "height": 6, "center": [0, 3, 0]}],
               children=[look("Look", "props/city.glb", "LampPost")]), [footprint(x, z, 0.4, 0.4)]


def tree(name, x, z):
    return obj(name, pos=[x, 0, z], tag="Wall",
               components=[{"type": "CylinderCollider", "radius": 0.3, "height": 3, "center": [0, 1.5, 0]}],
               children=[look("Look", "props/city.glb", "Tree")]), [footprint(x, z, 2.6, 2.6)]


def bay_lines(width, length):
    """The painted outline of a bay: two sides and the far end, open toward
    the way in (local -Z)."""
    t, y = 0.15, 0.02
    return [obj("LineL", pos=[-width / 2, y, 0], scale=[t, 0.02, length], components=[renderer("LotBayLine")]),
            obj("LineR", pos=[width / 2, y, 0], scale=[t, 0.02, length], components=[renderer("LotBayLine")]),
            obj("LineEnd", pos=[0, y, length / 2], scale=[width + t, 0.02, t], components=[renderer("LotBayLine")]),
            obj("Floor", pos=[0, 0.01, 0], scale=[width - 0.2, 0.01, length - 0.2], components=[renderer("LotBayFloor")])]


CONTAINER_SIZE = [2.5, 2.6, 12]


def container(name, x, z, yaw=0.0, colour="LotContainerRed", y=1.3, solid=True, tag="Wall"):
    """A shipping container: the model (made at unit size) on a box the
    container's size, solid unless it only stands on another one; `yaw`
    None writes no rotation."""
    rot = None if yaw is None else [0, yaw, 0]
    piece = box(name, [x, y, z], CONTAINER_SIZE, colour, tag=tag if solid else None, rot=rot, solid=solid)
    piece["components"][0] = model("props/harbour.glb", "Container", colour)
    return piece, [footprint(x, z, 2.5, 12, yaw or 0.0)] if solid else []


def building(name, x, z, w, d, h, front, yaw=0.0):
    """A block of flats or offices beyond the fences: fronts repeated at
    their real size, a flat roof with a parapet. Only looks."""
    return obj(name, pos=[x, 0, z], rot=[0, yaw, 0], children=[
        tiled_box("Block", [0, h / 2, 0], [w, h, d], front, solid=False),
        box("Roof", [0, h + 0.3, 0], [w + 0.4, 0.6, d + 0.4], "LotRoof", solid=False)])


def ring(name, inner, outer, y, material):
    """Flat ground from the square of half-size `inner` out to `outer`, in
    four boxes (so it never lies under the play area's own ground, drawn
    twice over): the land beyond a level's fences."""
    w, t = outer - inner, 1.0
    return obj(name, children=[
        box("North", [0, y - t / 2, (inner + outer) / 2], [2 * outer, t, w], material, solid=False),
        box("South", [0, y - t / 2, -(inner + outer) / 2], [2 * outer, t, w], material, solid=False),
        box("East", [(inner + outer) / 2, y - t / 2, 0], [w, t, 2 * inner], material, solid=False),
        box("West", [-(inner + outer) / 2, y - t / 2, 0], [w, t, 2 * inner], material, solid=False)])
