"""The player's car: a small hatchback, 4.3 m long and 1.8 m wide, front towards +Z.

Nodes: Body (paint, glass, trim and the lamps as separate materials, so templates can repaint
"Body/Paint"), and the four wheels WheelFL, WheelFR, WheelRL, WheelRR, each with its origin
on the axle so that the car template's wheel transforms turn and steer them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

LENGTH = 4.3
WIDTH = 1.8
WHEEL_X = 0.8       # axle ends, from the centre line
WHEEL_Y = 0.34      # axle height = tyre radius
WHEEL_Z = 1.35      # front and rear axles
TYRE_RADIUS = 0.34
TYRE_WIDTH = 0.24

mk.reset()
paint = mk.material("Paint", (0.85, 0.12, 0.10), roughness=0.35)
glass = mk.material("Glass", (0.12, 0.16, 0.22), roughness=0.1)
trim = mk.material("Trim", (0.06, 0.06, 0.07), roughness=0.8)
head = mk.material("HeadLight", (1.0, 0.97, 0.85), emissive=(1.0, 0.95, 0.8))
tail = mk.material("TailLight", (0.8, 0.05, 0.04), emissive=(0.9, 0.05, 0.03))
rubber = mk.material("Tyre", (0.07, 0.07, 0.07), roughness=0.9)
rim = mk.material("Rim", (0.7, 0.72, 0.75), roughness=0.3, metallic=0.6)

# Lower body: the side outline (z, y) from the rear bottom round the front, extruded across.
lower = [(-2.1, 0.30), (2.1, 0.30), (2.17, 0.52), (2.08, 0.78), (0.95, 0.90),
         (-1.65, 0.93), (-2.12, 0.88), (-2.17, 0.55)]
body = mk.extrude_profile("Body", lower, WIDTH, mat=paint, bevel=0.07, segments=2)

# Greenhouse: glass, narrower than the body, with a painted roof and pillars.
cabin = [(0.98, 0.89), (0.12, 1.36), (-1.05, 1.38), (-1.70, 0.92)]
bm = mk.bmesh.new()
half = (WIDTH - 0.22) / 2
left = [bm.verts.new(mk.B(-half, y, z)) for z, y in cabin]
right = [bm.verts.new(mk.B(half, y, z)) for z, y in cabin]
bm.faces.new(left)
bm.faces.new(list(reversed(right)))
for i in range(len(cabin)):
    j = (i + 1) % len(cabin)
    bm.faces.new((left[i], left[j], right[j], right[i]))
mk._bevel(bm, 0.05, 1)
mk._append(body, bm, glass)

mk.add_box(body, (WIDTH - 0.16, 0.05, 1.20), (0, 1.39, -0.45), paint, bevel=0.02)  # roof
for x in (-half, half):
    mk.add_box(body, (0.05, 0.46, 0.10), (x, 1.13, -0.30), paint)  # B-pillars
    mk.add_box(body, (0.04, 0.06, 3.2), (x * 1.1, 0.62, 0.05), trim)  # side rubbing strip

# Bumpers, grille, number plates.
mk.add_box(body, (WIDTH + 0.02, 0.16, 0.14), (0, 0.38, 2.13), trim, bevel=0.03)
mk.add_box(body, (WIDTH + 0.02, 0.16, 0.14), (0, 0.38, -2.13), trim, bevel=0.03)
mk.add_box(body, (0.80, 0.08, 0.05), (0, 0.50, 2.16), trim)  # air intake
mk.add_box(body, (0.50, 0.11, 0.03), (0, 0.50, -2.19), rim)

# Lamps: separate emissive materials, so the renderer lights them up by themselves.
for x in (-0.62, 0.62):
    mk.add_box(body, (0.38, 0.11, 0.06), (x, 0.70, 2.11), head, bevel=0.02)
    mk.add_box(body, (0.30, 0.12, 0.05), (x, 0.74, -2.15), tail, bevel=0.015)

# Wheels: a rounded tyre with a rim disc on the outer side. Left wheels face -X.
tyre = [(0.0, -0.10), (0.24, -0.12), (TYRE_RADIUS - 0.03, -0.12), (TYRE_RADIUS, -0.08),
        (TYRE_RADIUS, 0.08), (TYRE_RADIUS - 0.03, 0.12), (0.24, 0.12), (0.0, 0.10)]
disc = [(0.0, 0.125), (0.21, 0.125), (0.23, 0.11)]
for name, x, z in (("WheelFL", -WHEEL_X, WHEEL_Z), ("WheelFR", WHEEL_X, WHEEL_Z),
                   ("WheelRL", -WHEEL_X, -WHEEL_Z), ("WheelRR", WHEEL_X, -WHEEL_Z)):
    side = 1 if x > 0 else -1
    wheel = mk.lathe(name, [(r, a * side) for r, a in tyre], 16, axis="x", mat=rubber,
                     origin=(x, WHEEL_Y, z), smooth_angle=50)
    mk.add_lathe(wheel, [(r, a * side) for r, a in disc], 16, "x", rim)

mk.export("Car", parts=["Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"], triangle_budget=3000)
