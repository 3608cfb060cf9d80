"""The cockpit controls seen from the driver's seat, each a root node at the origin facing
the driver (−Z, towards the camera), sized in metres as they sit in a car:

- SteeringWheel: a 0.38 m wheel turning about local Z (its hub at the origin).
- GearLever with the lamps LampD and LampR (lit by the game for drive and reverse).
- Joystick: a base with the Stick node that tilts about local X and Z.
- HookButton: a round push button with its Cap node (moves along −Y when pressed).
- InstrumentCluster: the dial panel with Needle, turning about local Z.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
black = mk.material("Plastic", (0.08, 0.08, 0.09), roughness=0.7)
grey = mk.material("Metal", (0.6, 0.62, 0.65), roughness=0.3, metallic=0.6)
dial = mk.material("Dial", (0.92, 0.92, 0.88), roughness=0.6)
red = mk.material("Red", (0.85, 0.1, 0.08), roughness=0.5)
lamp_d = mk.material("LampDrive", (0.1, 0.8, 0.3), emissive=(0.05, 0.8, 0.25))
lamp_r = mk.material("LampReverse", (1.0, 0.5, 0.05), emissive=(0.95, 0.45, 0.02))

wheel = mk.lathe("SteeringWheel", [(0.17, -0.02), (0.19, -0.03), (0.21, -0.02), (0.21, 0.02), (0.19, 0.03),
                                   (0.17, 0.02), (0.17, -0.02)], 24, axis="z", mat=black, caps=False)
mk.add_lathe(wheel, [(0.0, -0.03), (0.06, -0.03), (0.06, 0.02), (0.0, 0.02)], 12, "z", grey)
for angle_x, angle_y in ((0.17, 0.0), (-0.17, 0.0), (0.0, -0.17)):
    mk.add_box(wheel, (abs(angle_x) + 0.02 if angle_x else 0.03, abs(angle_y) + 0.02 if angle_y else 0.03, 0.02),
               (angle_x / 2, angle_y / 2, 0), black)

lever = mk.box("GearLever", (0.16, 0.04, 0.22), center=(0, 0.02, 0), bevel=0.01, mat=black)
mk.add_lathe(lever, [(0.012, 0.0), (0.012, 0.16), (0.0, 0.161)], 8, "y", grey)
mk.add_lathe(lever, [(0.0, 0.15), (0.03, 0.16), (0.032, 0.2), (0.0, 0.22)], 10, "y", black)
mk.box("LampD", (0.03, 0.01, 0.03), center=(0, 0.005, 0), mat=lamp_d, parent=lever, origin=(-0.04, 0.04, -0.08))
mk.box("LampR", (0.03, 0.01, 0.03), center=(0, 0.005, 0), mat=lamp_r, parent=lever, origin=(0.04, 0.04, -0.08))

stick_base = mk.lathe("Joystick", [(0.0, 0.0), (0.07, 0.0), (0.06, 0.03), (0.0, 0.035)], 12, axis="y", mat=black)
stick = mk.lathe("Stick", [(0.012, 0.0), (0.012, 0.12), (0.025, 0.13), (0.025, 0.18), (0.0, 0.19)], 10,
                 axis="y", mat=grey, parent=stick_base, origin=(0, 0.03, 0))

button = mk.lathe("HookButton", [(0.0, 0.0), (0.05, 0.0), (0.05, 0.02), (0.0, 0.021)], 12, axis="y", mat=black)
mk.lathe("Cap", [(0.0, 0.0), (0.035, 0.0), (0.035, 0.015), (0.0, 0.02)], 12, axis="y", mat=red, parent=button,
         origin=(0, 0.02, 0))

cluster = mk.box("InstrumentCluster", (0.36, 0.16, 0.04), center=(0, 0, 0.02), bevel=0.015, mat=black)
mk.add_lathe(cluster, [(0.0, -0.001), (0.065, -0.001), (0.065, 0.0), (0.0, 0.0)], 20, "z", dial)
needle = mk.box("Needle", (0.006, 0.055, 0.004), center=(0, 0.027, 0), mat=red, parent=cluster,
                origin=(0, 0, -0.004))

mk.export("Dashboard", parts=["SteeringWheel", "GearLever", "LampD", "LampR", "Joystick", "Stick",
                              "HookButton", "Cap", "InstrumentCluster", "Needle"], triangle_budget=3000)
