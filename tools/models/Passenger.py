"""A passenger: a 1.75 m low-poly figure facing +Z, rigged with six bones and two clips,
Walk (a 1 s stride cycle) and Idle (a 2 s sway). Every vertex follows one bone, so the
engine can also draw the figure as rigid parts.

Bones: Hips (the root, at the pelvis), Spine, Head, ArmL, ArmR, LegL, LegR; the mesh node
is Figure.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
skin = mk.material("Skin", (0.93, 0.74, 0.60), roughness=0.7)
shirt = mk.material("Shirt", (0.20, 0.45, 0.75), roughness=0.8)
trousers = mk.material("Trousers", (0.18, 0.18, 0.22), roughness=0.8)

rig = mk.armature("Rig", [
    ("Hips", None, (0, 0.95, 0), (0, 1.05, 0)),
    ("Spine", "Hips", (0, 1.05, 0), (0, 1.45, 0)),
    ("Head", "Spine", (0, 1.50, 0), (0, 1.75, 0)),
    ("ArmL", "Spine", (-0.25, 1.42, 0), (-0.27, 0.85, 0)),
    ("ArmR", "Spine", (0.25, 1.42, 0), (0.27, 0.85, 0)),
    ("LegL", "Hips", (-0.1, 0.92, 0), (-0.1, 0.05, 0)),
    ("LegR", "Hips", (0.1, 0.92, 0), (0.1, 0.05, 0)),
])

# The body: one mesh, each part a box bound to its bone.
fig = mk.box("Figure", (0.42, 0.50, 0.24), center=(0, 1.20, 0), bevel=0.04, mat=shirt)
parts = [("Hips", (0.40, 0.16, 0.24), (0, 0.95, 0), trousers),
         ("Head", (0.22, 0.26, 0.24), (0, 1.62, 0), skin),
         ("ArmL", (0.11, 0.55, 0.12), (-0.28, 1.14, 0), shirt),
         ("ArmR", (0.11, 0.55, 0.12), (0.28, 1.14, 0), shirt),
         ("LegL", (0.15, 0.86, 0.16), (-0.1, 0.47, 0), trousers),
         ("LegR", (0.15, 0.86, 0.16), (0.1, 0.47, 0), trousers)]
groups = {"Spine": list(range(len(fig.data.vertices)))}
for bone, size, center, mat in parts:
    before = len(fig.data.vertices)
    mk.add_box(fig, size, center, mat, bevel=0.03)
    groups[bone] = list(range(before, len(fig.data.vertices)))
mk.skin_rigidly(fig, rig, groups)

# Walk: legs and arms swing about their bones' X axis (the figure's left-right axis), in
# opposite phase; 24 frames a second, one stride cycle in 24 frames (frame 0 is t = 0).
swing = 28
mk.clip(rig, "Walk", 24, {
    "LegL": [(0, (swing, 0, 0)), (12, (-swing, 0, 0)), (24, (swing, 0, 0))],
    "LegR": [(0, (-swing, 0, 0)), (12, (swing, 0, 0)), (24, (-swing, 0, 0))],
    "ArmL": [(0, (-swing * 0.8, 0, 0)), (12, (swing * 0.8, 0, 0)), (24, (-swing * 0.8, 0, 0))],
    "ArmR": [(0, (swing * 0.8, 0, 0)), (12, (-swing * 0.8, 0, 0)), (24, (swing * 0.8, 0, 0))],
})
mk.clip(rig, "Idle", 48, {
    "Spine": [(0, (0, 0, 0)), (24, (3, 0, 2)), (48, (0, 0, 0))],
    "Head": [(0, (0, 0, 0)), (24, (-4, 6, 0)), (48, (0, 0, 0))],
})

mk.export("Passenger", parts=["Figure", "Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"],
          triangle_budget=1200, animations=True)
