"""The tow truck: the work truck's cab and chassis with a towing boom at the back, front
towards +Z.

Nodes: Body, Beacon, the wheels WheelFL, WheelFR, WheelRL, WheelRR (origins on the axles),
and the boom chain Body/Boom -> Expander -> Hook that the truck's components drive: Boom
turns about its pivot (local X) behind the cab and points backwards (-Z), Expander slides
along the boom's -Z, Hook hangs from the expander's end.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
body, m = mk.truck((0.95, 0.55, 0.08))
for x in (-0.9, 0.9):
    mk.add_box(body, (0.42, 0.55, 1.6), (x, 1.45, -0.4), m["steel"], bevel=0.03)  # tool lockers
mk.add_box(body, (0.9, 0.55, 0.5), (0, 1.42, -0.3), m["steel"], bevel=0.03)  # boom mount

# The boom chain, at rest: pivot behind the cab, lying backwards over the deck, the hook
# hanging a metre behind the truck.
boom = mk.box("Boom", (0.38, 0.38, 2.6), center=(0, 0, -1.2), bevel=0.04, mat=m["paint"], parent=body,
              origin=(0, 1.75, -0.3))
mk.add_box(boom, (0.5, 0.5, 0.5), (0, 0, 0), m["steel"], bevel=0.05)  # pivot block
expander = mk.box("Expander", (0.26, 0.26, 1.8), center=(0, 0, -0.6), mat=m["steel"], parent=boom,
                  origin=(0, 0, -2.3))
hook = mk.box("Hook", (0.04, 0.7, 0.04), center=(0, -0.35, 0), mat=m["trim"], parent=expander,
              origin=(0, -0.1, -1.45))
mk.add_box(hook, (0.22, 0.25, 0.14), (0, -0.8, 0), m["steel"], bevel=0.03)  # pulley block
mk.add_box(hook, (0.06, 0.28, 0.06), (0, -1.05, 0), m["steel"])  # shank
mk.add_box(hook, (0.22, 0.06, 0.06), (0.08, -1.2, 0), m["steel"])  # bill

mk.export("TowTruck", parts=mk.TRUCK_PARTS + ["Boom", "Expander", "Hook"], triangle_budget=4000)
