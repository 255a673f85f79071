"""Shared building blocks of the model scripts, run inside Blender.

Every script builds its models in the game's axes (x right, y up, z forward,
metres) and lets this module turn them into Blender's (z up, the front of a
model facing -Y), which the glTF exporter turns back into the game's.

The look (ART.md): bevelled solids with smooth shading, flat colours carried
in the vertex colours together with ambient occlusion baked by Cycles, and
as few materials as the game can batch: a model node is one mesh with one
or two materials.
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector


def start():
    """A clean file, so the output never depends on a user's startup file."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.unit_settings.system = 'METRIC'
    world = bpy.data.worlds.new("World")
    world.use_nodes = True
    scene.world = world


def out_dir():
    """The folder given after "--" on Blender's command line."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not args:
        raise SystemExit("usage: blender -b --python SCRIPT -- OUT_DIR")
    os.makedirs(args[0], exist_ok=True)
    return args[0]


def B(p):
    """A point in the game's axes as Blender coordinates."""
    x, y, z = p
    return Vector((-x, -z, y))


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hexcolour(h):
    """"d8262a" -> linear RGB, as Blender and glTF keep colours."""
    return tuple(srgb_to_linear(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4))


# ---- solids -----------------------------------------------------------------
# Each returns a new object; `colour` (a hex string) is the flat colour its
# faces carry into the vertex colours.

def _object(name, bm, colour):
    mesh = bpy.data.meshes.new(name)
    bm.normal_update()
    bm.to_mesh(mesh)
    bm.free()
    ob = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(ob)
    ob["colour"] = colour
    return ob


def box(name, centre, size, colour="ffffff"):
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    sx, sy, sz = size
    # Game (x, y, z) sizes are Blender (x, z, y) extents.
    bmesh.ops.scale(bm, vec=Vector((sx, sz, sy)), verts=bm.verts)
    bmesh.ops.translate(bm, vec=B(centre), verts=bm.verts)
    return _object(name, bm, colour)


def prism(name, profile, x0, x1, colour="ffffff", inset_top=0.0, top_above=None):
    """A solid from a side profile: `profile` lists (z, y) points (forward,
    up) round the outline, extruded across x0..x1. Points above `top_above`
    are pulled in by `inset_top` on both sides (a cabin's tumblehome)."""
    bm = bmesh.new()
    left = [bm.verts.new(B((x0, y, z))) for z, y in profile]
    right = [bm.verts.new(B((x1, y, z))) for z, y in profile]
    if inset_top and top_above is not None:
        for (z, y), a, b in zip(profile, left, right):
            if y > top_above:
                a.co.x -= inset_top  # Blender -x is game +x: the left side moves in
                b.co.x += inset_top
    n = len(profile)
    bm.faces.new(left)
    bm.faces.new(list(reversed(right)))
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new([left[i], right[i], right[j], left[j]])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return _object(name, bm, colour)


def panel(name, centre, size, normal, colour="ffffff", lift=0.01):
    """A flat rectangle `size` (width, height) facing along `normal` (a game
    axis, +-x or +-z), `lift` metres off the wall it is put on: one face (a
    window on a far building; lift it further the further it is seen from,
    or the depth test cannot tell it from the wall)."""
    nx, nz = normal
    w, h = size
    x, y, z = centre
    x, z = x + nx * lift, z + nz * lift
    ax, az = (0, 1) if nx else (1, 0)  # along the wall
    corners = [(x - ax * w / 2, y - h / 2, z - az * w / 2), (x + ax * w / 2, y - h / 2, z + az * w / 2),
               (x + ax * w / 2, y + h / 2, z + az * w / 2), (x - ax * w / 2, y + h / 2, z - az * w / 2)]
    bm = bmesh.new()
    face = bm.faces.new([bm.verts.new(B(c)) for c in corners])
    face.normal_update()
    if face.normal.dot(B((nx, 0, nz))) < 0:
        face.normal_flip()
    return _object(name, bm, colour)


def extrude(name, outline, axis, a, b, colour="ffffff"):
    """A solid from a flat outline: `outline` lists the two coordinates
    other than `axis` ("x": (y, z), "y": (x, z), "z": (x, y)), extruded from
    a to b along `axis` (game axes): a roof's gable, an arrow's head."""
    def point(p, t):
        u, v = p
        return {"x": (t, u, v), "y": (u, t, v), "z": (u, v, t)}[axis]
    bm = bmesh.new()
    near = [bm.verts.new(B(point(p, a))) for p in outline]
    far = [bm.verts.new(B(point(p, b))) for p in outline]
    bm.faces.new(near)
    bm.faces.new(list(reversed(far)))
    n = len(outline)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new([near[i], far[i], far[j], near[j]])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return _object(name, bm, colour)


def cylinder(name, centre, radius, length, axis="x", segments=16, colour="ffffff", radius2=None):
    """A cylinder (or a cone with `radius2`) along the game axis `axis`."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segments, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=length)
    # Blender's cone runs along its z, which is the game's y.
    if axis == "x":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, 'Y'))
    elif axis == "z":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, 'X'))
    bmesh.ops.translate(bm, vec=B(centre), verts=bm.verts)
    return _object(name, bm, colour)


def sphere(name, centre, radius, colour="ffffff", scale=(1, 1, 1), subdivisions=2):
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdivisions, radius=radius)
    sx, sy, sz = scale
    bmesh.ops.scale(bm, vec=Vector((sx, sz, sy)), verts=bm.verts)
    bmesh.ops.translate(bm, vec=B(centre), verts=bm.verts)
    return _object(name, bm, colour)


def beam(name, a, b, thickness, colour="ffffff", depth=None):
    """A bar from point a to point b (game axes) with a square section."""
    a, b = B(a), B(b)
    d = b - a
    ob = box(name, (0, 0, 0), (thickness, d.length, depth or thickness), colour)
    # The box's long side is Blender z; turn it onto a->b.
    rot = Vector((0, 0, 1)).rotation_difference(d.normalized()).to_matrix().to_4x4()
    ob.data.transform(rot)
    ob.data.transform(Matrix.Translation((a + b) / 2))
    return ob


def bevel(ob, width, segments=3, angle=40.0):
    """Rounded edges where faces meet at more than `angle` degrees."""
    m = ob.modifiers.new("Bevel", 'BEVEL')
    m.width = width
    m.segments = segments
    m.limit_method = 'ANGLE'
    m.angle_limit = math.radians(angle)
    m.harden_normals = False
    apply_modifiers(ob)
    return ob


def cut(ob, cutter):
    """Removes `cutter`'s volume from `ob` (a wheel arch) and deletes it."""
    m = ob.modifiers.new("Cut", 'BOOLEAN')
    m.operation = 'DIFFERENCE'
    m.solver = 'EXACT'
    m.object = cutter
    apply_modifiers(ob)
    bpy.data.objects.remove(cutter)
    return ob


def apply_modifiers(ob):
    bpy.context.view_layer.objects.active = ob
    for m in list(ob.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)


def cut_at_height(ob, y):
    """Cuts the mesh across at height `y` (game axes): a cab's side into the
    door below and the window above."""
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    geom = bm.verts[:] + bm.edges[:] + bm.faces[:]
    bmesh.ops.bisect_plane(bm, geom=geom, plane_co=Vector((0, 0, y)), plane_no=Vector((0, 0, 1)))
    bm.to_mesh(ob.data)
    bm.free()


def inset_faces(ob, facing, thickness, depth, colour, min_area=0.02, within=0.45, above=None):
    """Insets the faces whose normal points along `facing` (game axes; a
    window on a cabin side), and whose centre is higher than `above` when
    given, and gives the inner faces `colour` (glass)."""
    want = B(facing).normalized()
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    # The layer first: adding one afterwards would drop the face handles.
    layer = bm.faces.layers.int.get("glass") or bm.faces.layers.int.new("glass")
    faces = [f for f in bm.faces if f.normal.dot(want) > within and f.calc_area() > min_area and not f[layer]
             and (above is None or f.calc_center_median().z > above)]
    res = bmesh.ops.inset_individual(bm, faces=faces, thickness=thickness, depth=-depth, use_even_offset=True)
    for f in faces:
        f[layer] = 1
    # Glass gets vertices of its own, so its colour stays off the frame.
    bmesh.ops.split(bm, geom=faces)
    bm.to_mesh(ob.data)
    bm.free()
    ob["glass_colour"] = colour
    return res


def slice_grid(ob, step=0.3, axes=(1, 2)):
    """Cuts the mesh along planes `step` apart across Blender's `axes` (by
    default y and z: the game's z and y), so baked occlusion, which lives on
    vertices, never spreads along a long thin triangle (a dark streak down a
    door, a wall dark from top to bottom)."""
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    lo = [min(v.co[i] for v in bm.verts) for i in range(3)]
    hi = [max(v.co[i] for v in bm.verts) for i in range(3)]
    for axis in axes:
        normal = Vector((0, 0, 0))
        normal[axis] = 1
        at = lo[axis] + step
        while at < hi[axis] - step * 0.5:
            co = Vector((0, 0, 0))
            co[axis] = at
            geom = bm.verts[:] + bm.edges[:] + bm.faces[:]
            bmesh.ops.bisect_plane(bm, geom=geom, plane_co=co, plane_no=normal)
            at += step
    bm.to_mesh(ob.data)
    bm.free()
    return ob


def split_glass(ob, name):
    """Moves the faces marked as glass into an object of their own (their
    flat colour comes along), so a node can be drawn in one paint."""
    _paint_base(ob)
    bpy.ops.object.select_all(action='DESELECT')
    ob.select_set(True)
    bpy.context.view_layer.objects.active = ob
    layer = ob.data.attributes.get("glass")
    for poly in ob.data.polygons:
        poly.select = bool(layer is not None and layer.data[poly.index].value)
    bpy.ops.object.mode_set(mode='EDIT')
    bpy.ops.mesh.separate(type='SELECTED')
    bpy.ops.object.mode_set(mode='OBJECT')
    glass = [o for o in bpy.context.selected_objects if o != ob][0]
    glass.name = name
    glass["colour"] = ob.get("glass_colour", "ffffff")
    return glass


def smooth(ob, angle=35.0):
    for p in ob.data.polygons:
        p.use_smooth = True
    ob.data.use_auto_smooth = True
    ob.data.auto_smooth_angle = math.radians(angle)


def join(name, objects):
    """Joins objects into one, each face keeping its own flat colour."""
    for ob in objects:
        _paint_base(ob)
    bpy.ops.object.select_all(action='DESELECT')
    for ob in objects:
        ob.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.object.join()
    ob = bpy.context.view_layer.objects.active
    ob.name = name
    ob.data.name = name
    return ob


# Colours live on the vertices (the point domain): Blender 3.4's glTF
# exporter reads face-corner colours by vertex index, mixing them up. Parts
# keep vertices of their own through joins, and so does glass.

def _paint_base(ob):
    """Writes the object's flat colour (and its glass faces' colour) into
    the vertex attribute "base" once, before joins mix objects."""
    me = ob.data
    if "base" in me.attributes:
        return
    me.attributes.new("base", 'FLOAT_COLOR', 'POINT')
    base = me.attributes["base"]
    colour = hexcolour(ob.get("colour", "ffffff"))
    glass = hexcolour(ob["glass_colour"]) if "glass_colour" in ob else colour
    glass_layer = me.attributes.get("glass")
    for v in base.data:
        v.color = (*colour, 1.0)
    if glass_layer is not None:
        for poly in me.polygons:
            if glass_layer.data[poly.index].value:
                for vi in poly.vertices:
                    base.data[vi].color = (*glass, 1.0)


def wheel(name, centre, radius, width, side, tyre="1c1c1e", rim="b8bec6", hub="55595f", holes=5, rim_share=0.62,
          lugs=0):
    """A tyre with a rim facing outwards (`side` -1 left, +1 right) and
    `holes` round it, so the spin shows; `lugs` tread blocks for a tractor."""
    x, y, z = centre
    r, t = radius, width
    sides = 20 if r > 0.45 else 14
    parts = [cylinder(name, (x, y, z), r, t, "x", sides, tyre)]
    bevel(parts[0], min(0.06, r * 0.15), segments=2, angle=30)
    # The rim stands a centimetre proud of the tyre's side; hub and holes on it.
    face = t * 0.5 + 0.01
    parts.append(cylinder(name + "Rim", (x + side * (face - t * 0.45), y, z), r * rim_share, t * 0.9, "x", sides, rim))
    bevel(parts[-1], 0.02, segments=1, angle=30)
    parts.append(cylinder(name + "Hub", (x + side * (face + 0.01), y, z), r * 0.17, 0.04, "x", 10, hub))
    ring = r * rim_share * 0.62
    for k in range(holes):
        a = 2 * math.pi * k / holes
        parts.append(cylinder(f"{name}Hole{k}", (x + side * face, y + ring * math.cos(a), z + ring * math.sin(a)),
                              r * 0.12, 0.03, "x", 6, hub))
    axle = B((x, y, z))
    for k in range(lugs):
        # Made on top of the tyre, then turned round the axle.
        lug = box(f"{name}Lug{k}", (x, y + r, z), (t * 0.9, 0.08, 0.14), tyre)
        lug.data.transform(Matrix.Translation(axle) @ Matrix.Rotation(2 * math.pi * k / lugs, 4, 'X') @
                           Matrix.Translation(-axle))
        parts.append(lug)
    ob = join(name, parts)
    smooth(ob, 30)
    return ob


def lenses(name, points, size, colour):
    """Small bevelled lamp lenses at `points` (game axes), joined."""
    parts = [box(f"{name}{i}", p, size, colour) for i, p in enumerate(points)]
    for ob in parts:
        bevel(ob, 0.015, segments=1)
    return join(name, parts)


# ---- materials ----------------------------------------------------------------

# Surfaces share the renderer's default roughness, so pieces of every model
# (and the untextured primitives) look alike and batch together; only glass
# is smooth. Paint comes from the scene's paint materials.
SURFACE = 0.8
GLASS = 0.3


def material(name, colour="ffffff", roughness=SURFACE, metallic=0.0, alpha=1.0, emissive=None):
    """A principled material; its base colour multiplies the vertex colours."""
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.use_backface_culling = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*hexcolour(colour), 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        mat.blend_method = 'BLEND'
    if emissive:
        bsdf.inputs["Emission"].default_value = (*hexcolour(emissive), 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


def assign(ob, mat, glass_mat=None):
    """One material for the object; faces marked as glass take `glass_mat`."""
    ob.data.materials.clear()
    ob.data.materials.append(mat)
    layer = ob.data.attributes.get("glass")
    if glass_mat is not None and layer is not None:
        ob.data.materials.append(glass_mat)
        for poly in ob.data.polygons:
            poly.material_index = 1 if layer.data[poly.index].value else 0


# ---- finishing: occlusion, colours, UVs, export -------------------------------

def bake_occlusion(objects, distance=1.2, samples=48, ground=True, strength=1.0):
    """Bakes ambient occlusion into each object's vertices (with all of
    `objects` and, when `ground`, a floor under them casting it), then
    writes COLOR_0 = flat colour x occlusion. Fails loudly on a blank bake,
    the way Cycles fails when the object is not selected and active."""
    scene = bpy.context.scene
    scene.render.engine = 'CYCLES'
    scene.cycles.device = 'CPU'
    scene.cycles.samples = samples
    scene.render.bake.target = 'VERTEX_COLORS'
    scene.world.light_settings.distance = distance
    floor = None
    if ground:
        bpy.ops.mesh.primitive_plane_add(size=60, location=(0, 0, 0))
        floor = bpy.context.active_object
    for ob in objects:
        _paint_base(ob)
        me = ob.data
        me.color_attributes.new("AO", 'FLOAT_COLOR', 'POINT')
        me.attributes.active_color = me.color_attributes["AO"]
        bpy.ops.object.select_all(action='DESELECT')
        ob.select_set(True)
        bpy.context.view_layer.objects.active = ob
        bpy.ops.object.bake(type='AO')
        values = [d.color[0] for d in me.color_attributes["AO"].data]
        if not values or max(values) - min(values) < 1e-3 or max(values) < 0.05:
            raise SystemExit(f"occlusion bake of {ob.name} came out blank ({min(values):.3f}..{max(values):.3f})")
    if floor:
        bpy.data.objects.remove(floor)
    for ob in objects:
        _write_colours(ob, strength)


def flat_colours(objects):
    """COLOR_0 = flat colour, for models without occlusion (decals, markings)."""
    for ob in objects:
        _paint_base(ob)
        _write_colours(ob, 0.0, baked=False)


def _write_colours(ob, strength, baked=True):
    me = ob.data
    # Bytes are plenty for a colour and half the size of floats in the file.
    col = me.color_attributes.new("Col", 'BYTE_COLOR', 'POINT')
    # Looked up after the new layer: adding one moves the others' data.
    base = me.attributes["base"]
    col = me.color_attributes["Col"]
    ao = me.color_attributes.get("AO") if baked else None
    for i, c in enumerate(base.data):
        occ = ao.data[i].color[0] if ao is not None else 1.0
        # Soften: full strength takes the occlusion as baked.
        occ = 1.0 - strength * (1.0 - occ)
        r, g, b, _ = c.color
        col.data[i].color = (r * occ, g * occ, b * occ, 1.0)
    for name in ("AO",):
        if name in me.color_attributes:
            me.color_attributes.remove(me.color_attributes[name])
    for name in ("base", "glass"):
        if name in me.attributes:
            me.attributes.remove(me.attributes[name])
    me.attributes.active_color = me.color_attributes["Col"]
    # Writes through Python do not reach the evaluated copy the exporter
    # reads until the mesh is tagged.
    me.update()


def unwrap(ob):
    """A UV map for the object's faces (cube projection, 1 m per unit)."""
    bpy.ops.object.select_all(action='DESELECT')
    ob.select_set(True)
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.mode_set(mode='EDIT')
    bpy.ops.mesh.select_all(action='SELECT')
    bpy.ops.uv.cube_project(cube_size=1.0)
    bpy.ops.object.mode_set(mode='OBJECT')


def place(ob, origin):
    """Moves the object's origin to `origin` (game axes), the geometry staying:
    a wheel node centred on its axle."""
    o = B(origin)
    ob.data.transform(Matrix.Translation(-o))
    ob.location = o


def group(name, children):
    """An empty node at the origin holding `children` (which keep their
    places): drawing it draws them all."""
    empty = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(empty)
    for ob in children:
        ob.parent = empty
    return empty


def export(path, objects):
    """Writes `objects` as the nodes of one glTF binary."""
    for ob in objects:
        if ob.data is not None and not ob.data.uv_layers:
            unwrap(ob)
    bpy.ops.object.select_all(action='DESELECT')
    for ob in objects:
        ob.select_set(True)
    bpy.context.view_layer.update()
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, use_selection=True,
                              export_colors=True, export_normals=True, export_texcoords=True,
                              export_materials='EXPORT', export_cameras=False, export_lights=False,
                              export_animations=False, export_extras=False)
    print(f"art: wrote {path} ({os.path.getsize(path)} bytes)")


def clear():
    """Removes every object and mesh, for the next model of a script."""
    for ob in list(bpy.data.objects):
        bpy.data.objects.remove(ob)
    for me in list(bpy.data.meshes):
        bpy.data.meshes.remove(me)
