"""The train: a diesel Locomotive and a box Wagon, each 12 m long on standard gauge rails
(1.435 m), front towards +Z, standing on the rail tops at y = 0. Each has its own root node
(Locomotive, Wagon) so levels couple as many wagons as they like, 12.6 m apart."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

mk.reset()
kit = mk.vertex_colour_material("TrainKit", roughness=0.6)
head = mk.material("HeadLight", (1.0, 0.97, 0.85), emissive=(1.0, 0.95, 0.8))


def bogies(b, dark):
    for z in (-4.2, 4.2):
        b.box((2.0, 0.5, 2.6), (0, 0.45, z), dark)
        for dz in (-0.8, 0.8):
            for x in (-0.72, 0.72):
                b.lathe([(0.0, -0.06), (0.42, -0.06), (0.42, 0.06), (0.0, 0.06)], 10, (0.3, 0.3, 0.32),
                        center=(x, 0.42, z + dz), axis="x")
    b.box((2.9, 0.3, 12.0), (0, 1.0, 0), dark)  # frame
    for z in (-6.15, 6.15):
        b.box((0.3, 0.3, 0.3), (0, 0.95, z), (0.5, 0.5, 0.5))  # couplers


def locomotive():
    b = mk.Builder()
    dark = (0.16, 0.16, 0.18)
    bogies(b, dark)
    b.box((2.7, 2.4, 8.0), (0, 2.35, -1.8), (0.85, 0.20, 0.12), bevel=0.08)  # engine hood
    b.box((2.9, 2.9, 3.2), (0, 2.6, 4.1), (0.85, 0.20, 0.12), bevel=0.1)  # cab
    b.box((2.95, 0.35, 12.0), (0, 1.35, 0), (0.95, 0.8, 0.1))  # yellow stripe
    b.panel((0, 3.3, 5.71), (2.3, 1.0), "+z", (0.14, 0.2, 0.28))  # windscreen
    for x in (-1.46, 1.46):
        b.panel((x, 3.3, 4.3), (1.6, 0.9), "+x" if x > 0 else "-x", (0.14, 0.2, 0.28))
    for z in (-4.5, -2.0, 0.5):
        b.box((2.72, 0.1, 1.6), (0, 3.55, z), (0.3, 0.3, 0.3))  # roof grilles
    loco = b.build("Locomotive", kit)
    for x in (-0.9, 0.9):
        mk.add_box(loco, (0.35, 0.25, 0.06), (x, 1.9, 6.0), head, bevel=0.03)


def wagon():
    b = mk.Builder()
    dark = (0.16, 0.16, 0.18)
    bogies(b, dark)
    b.box((2.9, 2.8, 11.8), (0, 2.55, 0), (0.25, 0.40, 0.55), bevel=0.06)
    for z in range(-5, 6):
        for x in (-1.46, 1.46):
            b.panel((x, 2.55, z * 1.05), (0.1, 2.7), "+x" if x > 0 else "-x", (0.20, 0.32, 0.45))  # ribs
    for x in (-1.47, 1.47):
        b.panel((x, 2.4, 0), (2.4, 2.2), "+x" if x > 0 else "-x", (0.55, 0.55, 0.58))  # sliding door
    b.build("Wagon", kit, origin=(0, 0, -12.6))


locomotive()
wagon()
mk.export("Train", parts=["Locomotive", "Wagon"], triangle_budget=6000)
