"""The player's car: a small hatchback, 4.3 m long and 1.8 m wide, front towards +Z.

Nodes: Body (paint, glass, trim and the lamps as separate materials, so templates can repaint
"Body/Paint"), and the four wheels WheelFL, WheelFR, WheelRL, WheelRR, each with its origin
on the axle so that the car template's wheel transforms turn and steer them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
# Side outlines (z, y): the lower body from the rear bottom round the front, then the glass.
LOWER = [(-2.1, 0.30), (2.1, 0.30), (2.17, 0.52), (2.08, 0.78), (0.95, 0.90),
         (-1.65, 0.93), (-2.12, 0.88), (-2.17, 0.55)]
CABIN = [(0.98, 0.89), (0.12, 1.36), (-1.05, 1.38), (-1.70, 0.92)]
mk.car((0.85, 0.12, 0.10), LOWER, CABIN, roof=(0.15, -1.05, 1.39), pillars=(-0.30,))
mk.export("Car", parts=mk.CAR_PARTS, triangle_budget=3000)
