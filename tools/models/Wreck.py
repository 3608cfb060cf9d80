"""A wrecked car for the tow truck to pick up: the saloon's shape, rusty and dented, a wheel
missing, the glass dark. Nodes: Body and the three wheels left, WheelFL, WheelFR, WheelRR
(the rear left one is gone)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import modelkit as mk  # noqa: E402

mk.reset()
LOWER = [(-2.25, 0.30), (2.25, 0.30), (2.30, 0.50), (2.05, 0.70), (1.05, 0.80),
         (-1.35, 0.86), (-2.25, 0.84), (-2.30, 0.55)]
CABIN = [(1.05, 0.79), (0.45, 1.20), (-0.75, 1.26), (-1.40, 0.85)]
body = mk.car((0.42, 0.30, 0.24), LOWER, CABIN, roof=(0.42, -0.76, 1.26), pillars=(-0.2,),
              wheel_z=(1.45, -1.45), length=4.6, paint_name="Rust")
# Dents: push a few vertices of the body in.
for v in body.data.vertices:
    if v.co.z > 1.1 and v.co.y < 0:  # roof towards the front caved in (Blender: -Y is the front)
        v.co.z -= 0.08
    if v.co.x > 0.85 and abs(v.co.y + 1.6) < 0.6:  # left front wing crumpled
        v.co.x -= 0.1
bpy.data.objects.remove(bpy.data.objects["WheelRL"])
body.rotation_euler = (0.0, 0.05, 0.0)  # sags towards the missing wheel
mk.export("Wreck", parts=["Body", "WheelFL", "WheelFR", "WheelRR"], triangle_budget=3000)
