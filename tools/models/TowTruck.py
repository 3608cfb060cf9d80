"""The tow truck: a 6.4 m cab-forward truck with a towing boom at the back, front towards +Z.

Nodes: Body (cab, chassis, deck; paint, glass, trim and lamps as materials), Beacon (the lit
roof lamp), the wheels WheelFL, WheelFR, WheelRL, WheelRR (origins on the axles), and the
boom chain Body/Boom → Expander → Hook that the truck's components drive: Boom turns about
its pivot (local X) at the back of the deck and points backwards (−Z), Expander slides
along the boom's −Z, Hook hangs from the expander's end.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
paint = mk.material("Paint", (0.95, 0.55, 0.08), roughness=0.4)
glass = mk.material("Glass", (0.12, 0.16, 0.22), roughness=0.1)
trim = mk.material("Trim", (0.10, 0.10, 0.11), roughness=0.8)
steel = mk.material("Steel", (0.55, 0.57, 0.60), roughness=0.35, metallic=0.5)
head = mk.material("HeadLight", (1.0, 0.97, 0.85), emissive=(1.0, 0.95, 0.8))
tail = mk.material("TailLight", (0.8, 0.05, 0.04), emissive=(0.9, 0.05, 0.03))
beacon = mk.material("BeaconLamp", (1.0, 0.6, 0.05), emissive=(1.0, 0.55, 0.05))
rubber = mk.material("Tyre", (0.07, 0.07, 0.07), roughness=0.9)
rim = mk.material("Rim", (0.75, 0.75, 0.78), roughness=0.3, metallic=0.6)

WIDTH = 2.2
# The cab: painted lower part and a glass upper part, side outlines (z, y).
cab = [(1.30, 0.95), (3.15, 0.95), (3.20, 1.60), (3.05, 1.80), (1.30, 1.80)]
body = mk.extrude_profile("Body", cab, WIDTH, mat=paint, bevel=0.06, segments=2)
upper = mk._prism([(3.00, 1.80), (2.70, 2.55), (1.40, 2.60), (1.40, 1.80)], WIDTH - 0.2)
mk._bevel(upper, 0.05, 1)
mk._append(body, upper, glass)
mk.add_box(body, (WIDTH - 0.1, 0.08, 1.45), (0, 2.62, 2.05), paint, bevel=0.03)  # cab roof
mk.add_box(body, (0.08, 0.7, 0.12), (-(WIDTH - 0.2) / 2, 2.2, 2.0), paint)  # door pillars
mk.add_box(body, (0.08, 0.7, 0.12), ((WIDTH - 0.2) / 2, 2.2, 2.0), paint)
mk.add_box(body, (1.1, 0.32, 6.2), (0, 0.78, 0.0), trim)  # chassis rails
mk.add_box(body, (WIDTH, 0.22, 3.3), (0, 1.05, -1.25), paint, bevel=0.03)  # rear deck
for x in (-0.9, 0.9):
    mk.add_box(body, (0.42, 0.55, 1.6), (x, 1.45, -0.4), steel, bevel=0.03)  # tool lockers
mk.add_box(body, (0.9, 0.55, 0.5), (0, 1.42, -0.3), steel, bevel=0.03)  # boom mount
mk.add_box(body, (WIDTH + 0.04, 0.22, 0.18), (0, 0.62, 3.2), trim, bevel=0.03)  # bumpers
mk.add_box(body, (WIDTH + 0.04, 0.22, 0.18), (0, 0.72, -3.05), trim, bevel=0.03)
mk.add_box(body, (1.0, 0.28, 0.05), (0, 1.25, 3.2), trim)  # grille
for x in (-0.78, 0.78):
    mk.add_box(body, (0.36, 0.18, 0.06), (x, 1.05, 3.18), head, bevel=0.02)
    mk.add_box(body, (0.28, 0.14, 0.05), (x, 0.95, -2.93), tail, bevel=0.015)

mk.box("Beacon", (0.5, 0.14, 0.2), center=(0, 0.07, 0), bevel=0.03, mat=beacon, parent=body,
       origin=(0, 2.66, 2.1))

# Wheels: bigger than a car's, the rear pair further in under the deck.
R = 0.46
tyre = [(0.0, -0.13), (R - 0.14, -0.15), (R - 0.04, -0.15), (R, -0.10), (R, 0.10), (R - 0.04, 0.15),
        (R - 0.14, 0.15), (0.0, 0.13)]
disc = [(0.0, 0.155), (R - 0.17, 0.155), (R - 0.15, 0.14)]
for name, x, z in (("WheelFL", -0.95, 2.25), ("WheelFR", 0.95, 2.25),
                   ("WheelRL", -0.95, -1.55), ("WheelRR", 0.95, -1.55)):
    side = 1 if x > 0 else -1
    wheel = mk.lathe(name, [(r, a * side) for r, a in tyre], 16, axis="x", mat=rubber,
                     origin=(x, R, z), smooth_angle=50)
    mk.add_lathe(wheel, [(r, a * side) for r, a in disc], 16, "x", rim)

# The boom chain, at rest: pivot behind the cab, lying backwards over the deck, the hook
# hanging a metre behind the truck.
boom = mk.box("Boom", (0.38, 0.38, 2.6), center=(0, 0, -1.2), bevel=0.04, mat=paint, parent=body,
              origin=(0, 1.75, -0.3))
mk.add_box(boom, (0.5, 0.5, 0.5), (0, 0, 0), steel, bevel=0.05)  # pivot block
expander = mk.box("Expander", (0.26, 0.26, 1.8), center=(0, 0, -0.6), mat=steel, parent=boom,
                  origin=(0, 0, -2.3))
hook = mk.box("Hook", (0.04, 0.7, 0.04), center=(0, -0.35, 0), mat=trim, parent=expander,
              origin=(0, -0.1, -1.45))
mk.add_box(hook, (0.22, 0.25, 0.14), (0, -0.8, 0), steel, bevel=0.03)  # pulley block
mk.add_box(hook, (0.06, 0.28, 0.06), (0, -1.05, 0), steel)  # shank
mk.add_box(hook, (0.22, 0.06, 0.06), (0.08, -1.2, 0), steel)  # bill

mk.export("TowTruck", parts=mk.CAR_PARTS + ["Beacon", "Boom", "Expander", "Hook"], triangle_budget=4000)
