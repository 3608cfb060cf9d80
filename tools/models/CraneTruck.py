"""The crane truck: the work truck's cab and chassis with a crane on the deck, front
towards +Z.

Nodes the truck's components drive (pivots where they turn or slide):
- Body/Base: the turntable, turns about local Y; carries Spotlight (a lit lamp).
- Base/Arm: the main boom, pivots about local X at the top of the base, points forwards
  (+Z) at rest, its tip just behind the cab; Arm/ArmExtension slides out along +Z.
- ArmExtension/HookExtender: the cable block at the arm's tip, lowered along −Y;
  HookExtender/Jaw with JawLeft and JawRight, which turn about local Z to grab.
- Body/BarLeft, Body/BarRight: stabiliser bars that slide out along −X / +X, each with
  PlateLeft / PlateRight at its end (lowered along −Y).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
body, m = mk.truck((0.95, 0.78, 0.10), deck_color=(0.35, 0.36, 0.38))
arm_paint = mk.material("ArmPaint", (0.95, 0.78, 0.10), roughness=0.35)
lamp = mk.material("SpotLamp", (1.0, 0.98, 0.9), emissive=(1.0, 0.95, 0.85))

base = mk.lathe("Base", [(0.0, 0.0), (0.75, 0.0), (0.75, 0.25), (0.55, 0.3), (0.0, 0.3)], 12, axis="y",
                mat=m["steel"], parent=body, origin=(0, 1.16, -1.6), smooth_angle=None)
mk.add_box(base, (0.7, 1.5, 0.8), (0, 1.0, 0), arm_paint, bevel=0.05)  # the crane's tower
spot = mk.box("Spotlight", (0.26, 0.2, 0.14), center=(0, 0, 0.07), bevel=0.03, mat=m["trim"], parent=base,
              origin=(0.45, 1.5, 0.2))
mk.add_box(spot, (0.2, 0.14, 0.02), (0, 0, 0.15), lamp)

arm = mk.box("Arm", (0.42, 0.42, 3.6), center=(0, 0.0, 1.6), bevel=0.04, mat=arm_paint, parent=base,
             origin=(0, 1.75, -0.1))
ext = mk.box("ArmExtension", (0.3, 0.3, 2.8), center=(0, 0, -0.9), mat=m["steel"], parent=arm,
             origin=(0, 0, 2.4))
hx = mk.box("HookExtender", (0.05, 0.3, 0.05), center=(0, -0.15, 0), mat=m["trim"], parent=ext,
            origin=(0, -0.1, 0.55))
mk.add_box(hx, (0.3, 0.2, 0.3), (0, -0.35, 0), m["steel"], bevel=0.03)
jaw = mk.box("Jaw", (0.5, 0.1, 0.25), center=(0, 0, 0), mat=m["steel"], parent=hx, origin=(0, -0.5, 0))
for name, x in (("JawLeft", -0.22), ("JawRight", 0.22)):
    mk.box(name, (0.06, 0.5, 0.22), center=(0, -0.25, 0), mat=m["trim"], parent=jaw, origin=(x, -0.05, 0))

for name, plate, x in (("BarLeft", "PlateLeft", -1), ("BarRight", "PlateRight", 1)):
    bar = mk.box(name, (1.0, 0.16, 0.2), center=(x * 0.5, 0, 0), mat=m["steel"], parent=body,
                 origin=(x * 0.6, 0.9, -0.3))
    mk.box(plate, (0.45, 0.06, 0.45), center=(0, -0.03, 0), mat=m["trim"], parent=bar,
           origin=(x * 0.95, -0.1, 0))

mk.export("CraneTruck", parts=mk.TRUCK_PARTS + [
    "Base", "Spotlight", "Arm", "ArmExtension", "HookExtender", "Jaw", "JawLeft", "JawRight",
    "BarLeft", "BarRight", "PlateLeft", "PlateRight"], triangle_budget=5000)
