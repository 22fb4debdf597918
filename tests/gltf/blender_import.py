# Imports a glTF binary file into Blender (run in the background) and checks
# it against the world of the same settings: one object per atom and per
# bond, sharing one mesh per shape class, each anchored one carrying the
# anchor's description in its custom properties.
#   blender -b --factory-startup --python blender_import.py -- FILE.glb FILE.wrl
import re
import sys
import time

import bpy
import numpy

# Debian 12's Blender 3.4 importer still names numpy.bool, which Debian's
# numpy 1.24 no longer has.
if "bool" not in vars(numpy):
    numpy.bool = bool

glb, wrl = sys.argv[sys.argv.index("--") + 1:][:2]
with open(wrl, encoding="latin-1") as f:
    world = f.read()
balls = len(re.findall(r"children USE A|DEF A-?\d+ Shape", world))
sticks = world.count("geometry Cylinder")
descriptions = world.count("\tdescription ")

for thing in list(bpy.data.objects):
    bpy.data.objects.remove(thing)
started = time.monotonic()
bpy.ops.import_scene.gltf(filepath=glb)
seconds = time.monotonic() - started

objects = [o for o in bpy.data.objects if o.type == "MESH"]
meshes = {o.data.name for o in objects}
described = [o for o in objects if "description" in o.keys()]
print(f"imported {glb} in {seconds:.1f} s")
print(f"world:   {balls} balls, {sticks} sticks, {descriptions} anchors")
print(f"blender: {len(objects)} mesh objects using {len(meshes)} meshes, {len(described)} with a description,"
      f" {len(bpy.data.materials)} materials")
for o in described[:1] + described[-1:]:
    print(f"  {o.name}: {o['description']!r} -> {o.get('link', '')}")
ok = len(objects) == balls + sticks and len(described) == descriptions
print("ok" if ok else "FAIL: Blender's objects are not the world's balls and sticks")
sys.exit(0 if ok else 1)
