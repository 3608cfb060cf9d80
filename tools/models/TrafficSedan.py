"""Traffic car, saloon shape: 4.6 m, blue. Nodes as the player's car (Body, WheelFL, WheelFR,
WheelRL, WheelRR); templates repaint "Body/Paint" for variety."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
LOWER = [(-2.25, 0.30), (2.25, 0.30), (2.32, 0.52), (2.22, 0.76), (1.05, 0.88),
         (-1.35, 0.92), (-2.25, 0.90), (-2.32, 0.55)]
CABIN = [(1.08, 0.87), (0.30, 1.38), (-0.85, 1.40), (-1.40, 0.91)]
mk.car((0.18, 0.36, 0.70), LOWER, CABIN, roof=(0.32, -0.86, 1.41), pillars=(-0.25,),
       wheel_z=(1.45, -1.45), length=4.6)
mk.export("TrafficSedan", parts=mk.CAR_PARTS, triangle_budget=3000)
