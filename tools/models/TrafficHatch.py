"""Traffic car, small hatchback shape: 3.7 m, green, short bonnet and a steep tailgate.
Nodes as the player's car (Body, WheelFL, WheelFR, WheelRL, WheelRR)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
LOWER = [(-1.80, 0.30), (1.80, 0.30), (1.86, 0.52), (1.78, 0.76), (0.95, 0.88),
         (-1.70, 0.92), (-1.86, 0.55)]
CABIN = [(0.98, 0.87), (0.25, 1.40), (-1.55, 1.42), (-1.78, 0.91)]
mk.car((0.30, 0.62, 0.32), LOWER, CABIN, width=1.7, roof=(0.27, -1.55, 1.43), pillars=(-0.45,),
       wheel_x=0.76, wheel_y=0.31, tyre_radius=0.31, wheel_z=(1.2, -1.2), length=3.7)
mk.export("TrafficHatch", parts=mk.CAR_PARTS, triangle_budget=3000)
