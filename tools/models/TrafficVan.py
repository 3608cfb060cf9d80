"""Traffic car, van shape: 4.9 m, white, tall box body with a short nose.
Nodes as the player's car (Body, WheelFL, WheelFR, WheelRL, WheelRR)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
LOWER = [(-2.40, 0.32), (2.40, 0.32), (2.46, 0.55), (2.38, 0.82), (1.70, 1.00),
         (1.05, 1.02), (1.00, 2.05), (-2.40, 2.10), (-2.46, 0.55)]
CABIN = [(1.72, 0.98), (1.10, 1.75), (0.80, 1.76), (0.80, 0.98)]
mk.car((0.92, 0.92, 0.90), LOWER, CABIN, width=1.95, wheel_x=0.86, wheel_y=0.36, tyre_radius=0.36,
       wheel_z=(1.65, -1.55), length=4.9, lamp_y=(0.72, 0.80))
mk.export("TrafficVan", parts=mk.CAR_PARTS, triangle_budget=3000)
