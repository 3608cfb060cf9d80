"""The taxi: a four-door saloon, 4.6 m long, yellow, with a roof sign that lights up
(node TaxiSign, its own emissive material, so the game can switch it off when the taxi is
taken). Wheels and body as the car's: Body, WheelFL, WheelFR, WheelRL, WheelRR.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
LOWER = [(-2.25, 0.30), (2.25, 0.30), (2.32, 0.52), (2.22, 0.76), (1.05, 0.88),
         (-1.35, 0.92), (-2.25, 0.90), (-2.32, 0.55)]
CABIN = [(1.08, 0.87), (0.30, 1.38), (-0.85, 1.40), (-1.40, 0.91)]
body = mk.car((0.98, 0.78, 0.10), LOWER, CABIN, roof=(0.32, -0.86, 1.41), pillars=(-0.25,),
              wheel_z=(1.45, -1.45), length=4.6)
# A black-and-white chequer band along the doors.
band = mk.material("Chequer", (0.08, 0.08, 0.08), roughness=0.6)
white = mk.material("ChequerWhite", (0.95, 0.95, 0.92), roughness=0.6)
for k in range(8):
    mat = band if k % 2 == 0 else white
    for x in (-0.905, 0.905):
        mk.add_box(body, (0.02, 0.08, 0.25), (x, 0.76, -1.0 + k * 0.25), mat)
sign = mk.box("TaxiSign", (0.62, 0.20, 0.26), center=(0, 0.10, 0), bevel=0.04, segments=2,
              mat=mk.material("TaxiSignLamp", (1.0, 0.92, 0.45), emissive=(1.0, 0.85, 0.3)),
              parent=body, origin=(0, 1.43, -0.25))
mk.export("Taxi", parts=mk.CAR_PARTS + ["TaxiSign"], triangle_budget=3500)
