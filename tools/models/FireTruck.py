"""The fire truck: the work truck's cab and chassis in red with a ladder and a water cannon,
front towards +Z.

Nodes the truck's components drive (pivots where they turn or slide):
- Body/LadderBase: turns about local Y; LadderBase/Ladder pivots about local X and lies
  forwards (+Z) over the cab at rest; Ladder/LadderExtension slides out along +Z.
- Body/CannonBase: turns about local Y on the deck's rear; CannonBase/Cannon pitches about
  local X, its nozzle towards +Z (the water leaves from Cannon/Nozzle).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
body, m = mk.truck((0.80, 0.08, 0.06), beacon_color=(0.2, 0.45, 1.0), deck_color=(0.80, 0.08, 0.06))
white = mk.material("Stripe", (0.95, 0.95, 0.92), roughness=0.5)
for x in (-1.105, 1.105):
    mk.add_box(body, (0.02, 0.12, 5.6), (x, 1.05, 0.1), white)  # side stripes
for x in (-0.9, 0.9):
    mk.add_box(body, (0.42, 0.9, 3.0), (x, 1.6, -1.3), m["paint"], bevel=0.03)  # equipment lockers

lb = mk.lathe("LadderBase", [(0.0, 0.0), (0.5, 0.0), (0.5, 0.35), (0.0, 0.35)], 10, axis="y",
              mat=m["steel"], parent=body, origin=(0, 2.05, -0.6), smooth_angle=None)
ladder = mk.box("Ladder", (0.7, 0.12, 4.4), center=(0.0, 0.0, 2.0), mat=m["steel"], parent=lb,
                origin=(0, 0.85, -0.2))
for x in (-0.33, 0.33):
    mk.add_box(ladder, (0.06, 0.2, 4.4), (x, 0.1, 2.0), white)  # rails
ext = mk.box("LadderExtension", (0.55, 0.1, 4.0), center=(0, 0.12, -1.8), mat=m["steel"], parent=ladder,
             origin=(0, 0, 4.1))
for x in (-0.26, 0.26):
    mk.add_box(ext, (0.05, 0.16, 4.0), (x, 0.2, -1.8), white)

cb = mk.lathe("CannonBase", [(0.0, 0.0), (0.25, 0.0), (0.22, 0.3), (0.0, 0.32)], 8, axis="y",
              mat=m["steel"], parent=body, origin=(0, 2.05, -2.6), smooth_angle=None)
cannon = mk.lathe("Cannon", [(0.0, -0.1), (0.12, -0.1), (0.1, 0.5), (0.06, 0.8), (0.0, 0.8)], 8, axis="z",
                  mat=m["steel"], parent=cb, origin=(0, 0.4, 0))
mk.empty("Nozzle", parent=cannon, origin=(0, 0, 0.8))

mk.export("FireTruck", parts=mk.TRUCK_PARTS + [
    "LadderBase", "Ladder", "LadderExtension", "CannonBase", "Cannon", "Nozzle"], triangle_budget=5000)
