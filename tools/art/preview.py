"""Renders a model file to a PNG for a look while working on a script:

    blender -b --python tools/art/preview.py -- MODEL.glb OUT.png [YAW_DEGREES] [spread]

("spread" lays the file's top nodes out in a row, for a file of props that
all stand at the origin)

(not part of the build: the game is where models are judged; this shows
shapes without starting it).
"""
import math
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's importer still spells numpy's bool the old way.
numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
model, out = args[0], args[1]
yaw = math.radians(float(args[2])) if len(args) > 2 else math.radians(35)
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=model)
obs = [o for o in bpy.context.scene.objects if o.type == 'MESH']
if "spread" in args:
    x = 0.0
    for o in [o for o in obs if o.parent is None]:
        xs = [(o.matrix_world @ Vector(v)).x for v in o.bound_box]
        o.location.x += x - min(xs)
        x += max(xs) - min(xs) + 1.0
    bpy.context.view_layer.update()
lo = Vector((min(v[i] for o in obs for v in o.bound_box for v in [o.matrix_world @ Vector(v)]) for i in range(3)))
hi = Vector((max(v[i] for o in obs for v in o.bound_box for v in [o.matrix_world @ Vector(v)]) for i in range(3)))
centre, size = (lo + hi) / 2, (hi - lo).length
for o in obs:
    for m in o.data.materials:
        # Show the vertex colours the game multiplies in.
        nt = m.node_tree
        bsdf = nt.nodes.get("Principled BSDF")
        if bsdf and not bsdf.inputs["Base Color"].is_linked:
            attr = nt.nodes.new("ShaderNodeVertexColor")
            mix = nt.nodes.new("ShaderNodeMixRGB")
            mix.blend_type = 'MULTIPLY'
            mix.inputs[0].default_value = 1.0
            mix.inputs[1].default_value = bsdf.inputs["Base Color"].default_value
            nt.links.new(attr.outputs["Color"], mix.inputs[2])
            nt.links.new(mix.outputs[0], bsdf.inputs["Base Color"])
cam = bpy.data.objects.new("Cam", bpy.data.cameras.new("Cam"))
bpy.context.scene.collection.objects.link(cam)
d = size * 1.35
cam.location = centre + Vector((math.sin(yaw) * d, -math.cos(yaw) * d, d * 0.45))
cam.rotation_euler = (centre - cam.location).to_track_quat('-Z', 'Y').to_euler()
bpy.context.scene.camera = cam
sun = bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", 'SUN'))
sun.data.energy = 3
sun.rotation_euler = (math.radians(45), 0, math.radians(30))
bpy.context.scene.collection.objects.link(sun)
world = bpy.data.worlds.new("W")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs[0].default_value = (0.5, 0.6, 0.75, 1)
bpy.context.scene.world = world
bpy.ops.mesh.primitive_plane_add(size=200, location=(0, 0, 0))
s = bpy.context.scene
s.render.engine = 'CYCLES'
s.cycles.samples = 24
s.cycles.use_denoising = False
s.render.resolution_x, s.render.resolution_y = 640, 400
s.render.filepath = out
bpy.ops.render.render(write_still=True)
