"""The city kit: street pieces, buildings and street furniture, each a root node at the
origin with its front towards +Z, placed one by one in level files.

Pieces are coloured with vertex colours on one white material (one draw each); only lamps
have a second, emissive material so that they glow.

- RoadStraight: 10 m of two-lane road (9 m of asphalt, centre dashes, edge lines), with a
  kerb and a 4.5 m pavement on both sides: 18 m across, from z = -5 to 5.
- RoadJunction: an 18 x 18 m crossing of two such roads, zebra crossings on every arm.
- Pavement: 10 m of kerb and pavement on its own (the kerb along x = 0, pavement towards +X).
- Building8 ... Building14: 9 m wide (x), 10 m deep (z), 8 to 14 m tall, the shop front and
  door facing +Z, windows on the front and sides.
- Tree, LampPost (its arm and lamp over +Z), TrafficLight (facing +Z) with the lamp nodes
  LampRed, LampAmber, LampGreen that the game switches.
- RoadBend (a quarter turn to the right, 18 x 18 m), RoadRailCrossing (10 m of road with a
  railway across it), Barrier, Cone, ParkingSpot (one bay's markings), the glowing ground
  rings DropArea and WorkZone, and the depots FireStation and Garage (wide doors on +Z).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import modelkit as mk  # noqa: E402

ASPHALT = (0.23, 0.23, 0.25)
LINE = (0.92, 0.92, 0.88)
KERB = (0.70, 0.70, 0.68)
PAVING = (0.58, 0.56, 0.53)
PAVING_JOINT = (0.48, 0.47, 0.45)

ROAD_HALF = 4.5
PAVE_OUT = 9.0
KERB_W = 0.25
KERB_H = 0.14

mk.reset()
# Every kit piece is made of boxes and lathes with outward normals and panels built facing
# the street or the sky: single-sided, so that only the faces towards the camera are drawn.
kit = mk.vertex_colour_material("Kit", double_sided=False)
glow = mk.material("LampGlow", (1.0, 0.95, 0.8), emissive=(1.0, 0.9, 0.65))
red = mk.material("SignalRed", (0.9, 0.08, 0.05), emissive=(0.9, 0.06, 0.03))
amber = mk.material("SignalAmber", (0.95, 0.6, 0.05), emissive=(0.9, 0.5, 0.02))
green = mk.material("SignalGreen", (0.1, 0.85, 0.3), emissive=(0.05, 0.8, 0.25))


def pavement(b, x0, x1, z0, z1, side):
    """Kerb along x0 and paving from there to x1 (side = +1 or -1 for the direction)."""
    kx = x0 + side * KERB_W / 2
    b.box((KERB_W, KERB_H, z1 - z0), (kx, KERB_H / 2, (z0 + z1) / 2), KERB)
    inner = x0 + side * KERB_W
    width = abs(x1 - inner)
    b.box((width, KERB_H - 0.02, z1 - z0), ((inner + x1) / 2, (KERB_H - 0.02) / 2, (z0 + z1) / 2), PAVING)
    # Paving joints every 2.5 m, a shade darker.
    z = z0 + 2.5
    while z < z1 - 0.1:
        b.panel(((inner + x1) / 2, KERB_H - 0.018, z), (width, 0.06), "+y", PAVING_JOINT)
        z += 2.5


def road_straight():
    b = mk.Builder()
    b.panel((0, 0.01, 0), (2 * ROAD_HALF, 10), "+y", ASPHALT)
    b.panel((0, 0.014, 0), (0.18, 4.0), "+y", LINE)  # centre dash
    for x in (-ROAD_HALF + 0.35, ROAD_HALF - 0.35):
        b.panel((x, 0.014, 0), (0.14, 10), "+y", LINE)  # edge lines
    pavement(b, ROAD_HALF, PAVE_OUT, -5, 5, 1)
    pavement(b, -ROAD_HALF, -PAVE_OUT, -5, 5, -1)
    b.build("RoadStraight", kit)


def road_junction():
    b = mk.Builder()
    b.panel((0, 0.01, 0), (2 * PAVE_OUT, 2 * PAVE_OUT), "+y", ASPHALT)
    # Corner blocks of pavement with kerbs on both road sides.
    for sx in (-1, 1):
        for sz in (-1, 1):
            cx, cz = sx * (ROAD_HALF + PAVE_OUT) / 2, sz * (ROAD_HALF + PAVE_OUT) / 2
            size = PAVE_OUT - ROAD_HALF
            b.box((size, KERB_H - 0.02, size), (cx, (KERB_H - 0.02) / 2, cz), PAVING)
            b.box((KERB_W, KERB_H, size), (sx * (ROAD_HALF + KERB_W / 2), KERB_H / 2, cz), KERB)
            b.box((size, KERB_H, KERB_W), (cx, KERB_H / 2, sz * (ROAD_HALF + KERB_W / 2)), KERB)
    # Zebra crossings on the four arms, 3 m from the middle square.
    for k in range(7):
        x = -3.6 + k * 1.2
        for sz in (-1, 1):
            b.panel((x, 0.014, sz * (ROAD_HALF + 2.0)), (0.6, 2.4), "+y", LINE)
        for sx in (-1, 1):
            b.panel((sx * (ROAD_HALF + 2.0), 0.014, x), (2.4, 0.6), "+y", LINE)
    b.build("RoadJunction", kit)


def pavement_piece():
    b = mk.Builder()
    pavement(b, 0, PAVE_OUT - ROAD_HALF, -5, 5, 1)
    b.build("Pavement", kit)


FACADES = [  # wall, window frame, ground floor colour
    ((0.86, 0.78, 0.62), (0.95, 0.94, 0.90), (0.55, 0.35, 0.25)),
    ((0.70, 0.45, 0.40), (0.93, 0.90, 0.85), (0.30, 0.30, 0.34)),
    ((0.55, 0.66, 0.78), (0.96, 0.96, 0.96), (0.82, 0.80, 0.74)),
    ((0.90, 0.86, 0.78), (0.40, 0.32, 0.26), (0.45, 0.55, 0.40)),
    ((0.62, 0.70, 0.58), (0.94, 0.94, 0.90), (0.50, 0.30, 0.30)),
    ((0.80, 0.60, 0.45), (0.96, 0.94, 0.88), (0.32, 0.36, 0.44)),
    ((0.74, 0.74, 0.78), (0.30, 0.34, 0.40), (0.60, 0.45, 0.30)),
]
GLASS = (0.20, 0.30, 0.42)
SHOP_GLASS = (0.30, 0.42, 0.52)


def building(height, style):
    wall, frame, ground = FACADES[style % len(FACADES)]
    w, d = 9.0, 10.0
    b = mk.Builder()
    b.box((w, height, d), (0, height / 2, 0), wall)
    b.box((w + 0.3, 0.3, d + 0.3), (0, height + 0.15, 0), frame)  # parapet cap
    b.box((w + 0.1, 3.2, d + 0.1), (0, 1.6, 0), ground)  # ground floor band
    # Shop window and door on the front (+Z).
    front = d / 2 + 0.05
    b.panel((-1.3, 1.5, front + 0.01), (5.0, 2.0), "+z", SHOP_GLASS)
    b.box((5.3, 0.25, 0.2), (-1.3, 2.65, front + 0.05), frame)  # shop sign board
    b.panel((2.9, 1.15, front + 0.01), (1.3, 2.3), "+z", (0.35, 0.22, 0.16))  # door
    # Upper floors: a grid of framed windows on the front and both sides.
    floors = int((height - 3.6) // 2.8)
    for f in range(floors):
        y = 4.6 + f * 2.8
        for k in range(3):
            x = -3.0 + k * 3.0
            b.panel((x, y, d / 2 + 0.01), (1.5, 1.7), "+z", frame)
            b.panel((x, y, d / 2 + 0.02), (1.2, 1.4), "+z", GLASS)
        for side in (-1, 1):
            facing = "+x" if side > 0 else "-x"
            for k in range(3):
                z = -3.3 + k * 3.3
                b.panel((side * (w / 2 + 0.01), y, z), (1.5, 1.7), facing, frame)
                b.panel((side * (w / 2 + 0.02), y, z), (1.2, 1.4), facing, GLASS)
    b.build("Building%d" % height, kit)


def tree():
    # Few sides: trees stand in rows along every street. The bottoms sit on the ground, open.
    b = mk.Builder()
    b.lathe([(0.16, 0.0), (0.12, 2.2), (0.0, 2.3)], 5, (0.42, 0.30, 0.20), caps=False)
    b.lathe([(0.0, 1.6), (1.3, 2.3), (1.4, 3.2), (0.0, 4.3)], 6, (0.30, 0.55, 0.25))
    b.lathe([(0.0, 3.4), (0.8, 3.9), (0.0, 4.8)], 5, (0.36, 0.62, 0.28))
    b.build("Tree", kit, smooth_angle=None)


def lamp_post():
    b = mk.Builder()
    dark = (0.22, 0.24, 0.26)
    b.box((0.3, 0.4, 0.3), (0, 0.2, 0), dark)  # foot
    b.lathe([(0.07, 0.4), (0.06, 5.6), (0.0, 5.65)], 5, dark, caps=False)
    b.box((0.08, 0.08, 1.5), (0, 5.55, 0.72), dark)  # arm over the road
    b.box((0.34, 0.14, 0.6), (0, 5.5, 1.45), dark)  # lamp head
    post = b.build("LampPost", kit)
    mk.add_box(post, (0.26, 0.04, 0.5), (0, 5.42, 1.45), glow)


def traffic_light():
    b = mk.Builder()
    dark = (0.16, 0.17, 0.18)
    b.lathe([(0.0, 0.0), (0.15, 0.0), (0.12, 0.3), (0.07, 0.35), (0.07, 3.6), (0.0, 3.65)], 8, dark)
    b.box((0.42, 1.2, 0.3), (0, 3.1, 0.1), dark, bevel=0.04)  # housing
    for y in (3.48, 3.1, 2.72):
        b.box((0.36, 0.05, 0.16), (0, y + 0.15, 0.32), dark)  # visors
    post = b.build("TrafficLight", kit)
    for name, mat, y in (("LampRed", red, 3.48), ("LampAmber", amber, 3.1), ("LampGreen", green, 2.72)):
        mk.lathe(name, [(0.0, 0.0), (0.13, 0.0), (0.13, 0.03), (0.0, 0.04)], 10, axis="z", mat=mat,
                 parent=post, origin=(0, y, 0.26))


def road_bend():
    """A quarter turn to the right: enters at z = -9 heading +Z along x = 0 and leaves at
    x = 9 heading +X; 18 x 18 m like the junction, the road's centre line on a 9 m radius."""
    import math
    b = mk.Builder()
    cx, cz = 9.0, -9.0  # centre of the turn
    steps = 8
    for k in range(steps):
        a0 = math.pi / 2 * k / steps
        a1 = math.pi / 2 * (k + 1) / steps

        def at(r, a):
            return (cx - r * math.cos(a), cz + r * math.sin(a))
        for r0, r1, color, y in ((ROAD_HALF, 9 + ROAD_HALF, ASPHALT, 0.01), (8.91, 9.09, LINE, 0.014)):
            p = [at(r0, a0), at(r1, a0), at(r1, a1), at(r0, a1)]
            verts = [b.bm.verts.new(mk.B(x, y, z)) for x, z in p]
            face = b.bm.faces.new(verts)
            face.normal_update()
            if face.normal.dot(mk.B(0, 1, 0)) < 0:
                face.normal_flip()
            b._colour(verts, color)
        # Kerb stones on both edges, as short boxes along the arc.
        for r, side in ((ROAD_HALF - KERB_W / 2, -1), (9 + ROAD_HALF + KERB_W / 2, 1)):
            am = (a0 + a1) / 2
            x, z = at(r, am)
            length = r * (a1 - a0) + 0.02
            b.box((KERB_W, KERB_H, length), (x, KERB_H / 2, z), KERB)
            b.bm.verts.ensure_lookup_table()
            # Turn the last box to follow the arc: rotate its 8 vertices about its centre.
            verts = b.bm.verts[-8:]
            c, sn = math.cos(am), math.sin(am)
            for v in verts:
                gx, gy, gz = -v.co.x, v.co.z, -v.co.y
                dx, dz = gx - x, gz - z
                nx, nz = x + dx * c + dz * sn, z - dx * sn + dz * c
                v.co = mk.B(nx, gy, nz)
    b.build("RoadBend", kit)


def rail_crossing():
    """10 m of road crossed by a railway at right angles (rails along x, across the road and
    the pavements), with a stop line on both approaches."""
    b = mk.Builder()
    b.panel((0, 0.01, 0), (2 * ROAD_HALF, 10), "+y", ASPHALT)
    pavement(b, ROAD_HALF, PAVE_OUT, -5, -1.6, 1)
    pavement(b, ROAD_HALF, PAVE_OUT, 1.6, 5, 1)
    pavement(b, -ROAD_HALF, -PAVE_OUT, -5, -1.6, -1)
    pavement(b, -ROAD_HALF, -PAVE_OUT, 1.6, 5, -1)
    b.box((2 * PAVE_OUT, 0.04, 3.0), (0, 0.02, 0), (0.40, 0.38, 0.36))  # crossing deck
    for z in (-0.72, 0.72):
        b.box((2 * PAVE_OUT, 0.07, 0.08), (0, 0.075, z), (0.55, 0.55, 0.58))  # rails
    for z in (-3.2, 3.2):
        b.panel((0, 0.014, z), (2 * ROAD_HALF - 0.7, 0.3), "+y", LINE)  # stop lines
    b.build("RoadRailCrossing", kit)


def barrier():
    """A 2 m red-and-white road barrier on two feet, facing +Z."""
    b = mk.Builder()
    for k in range(4):
        b.box((0.5, 0.22, 0.08), (-0.75 + k * 0.5, 0.85, 0), (0.85, 0.1, 0.08) if k % 2 == 0 else LINE)
    for x in (-0.85, 0.85):
        b.box((0.08, 0.85, 0.08), (x, 0.42, 0), (0.3, 0.3, 0.32))
        b.box((0.12, 0.06, 0.6), (x, 0.03, 0), (0.3, 0.3, 0.32))
    b.build("Barrier", kit)


def cone():
    b = mk.Builder()
    b.box((0.42, 0.04, 0.42), (0, 0.02, 0), (0.15, 0.15, 0.15))
    b.lathe([(0.16, 0.04), (0.12, 0.25), (0.0, 0.72)], 8, (1.0, 0.42, 0.05))
    b.lathe([(0.118, 0.26), (0.092, 0.40), (0.0, 0.401)], 8, LINE)
    b.build("Cone", kit)


def parking_spot():
    """Markings of one parking bay, 2.6 x 5.2 m, open towards +Z (drive in along -Z)."""
    b = mk.Builder()
    for x in (-1.3, 1.3):
        b.panel((x, 0.014, 0), (0.12, 5.2), "+y", LINE)
    b.panel((0, 0.014, -2.6), (2.72, 0.12), "+y", LINE)
    b.build("ParkingSpot", kit)


def marker(name, color, size):
    """A flat glowing ring on the ground (where to drop a load, where the work is)."""
    import math
    ring = mk.bmesh.new()
    n = 24
    inner, outer = size * 0.42, size * 0.5
    rings = []
    for r in (inner, outer):
        rings.append([ring.verts.new(mk.B(math.cos(2 * math.pi * k / n) * r, 0.02,
                                           math.sin(2 * math.pi * k / n) * r)) for k in range(n)])
    for k in range(n):
        k2 = (k + 1) % n
        f = ring.faces.new((rings[0][k], rings[0][k2], rings[1][k2], rings[1][k]))
        f.normal_update()
        if f.normal.dot(mk.B(0, 1, 0)) < 0:
            f.normal_flip()
    mat = mk.material(name + "Glow", color, emissive=color)
    mk._object(name, ring, mat, recalc=False)


def work_building(name, wall, door, sign, width=12.0, depth=10.0, height=6.0):
    """A single-storey depot with a wide door on the front (+Z): the fire station, the garage."""
    b = mk.Builder()
    b.box((width, height, depth), (0, height / 2, 0), wall)
    b.box((width + 0.4, 0.4, depth + 0.4), (0, height + 0.2, 0), (0.85, 0.85, 0.85))
    front = depth / 2 + 0.01
    for k, x in enumerate((-width / 4, width / 4)):
        b.panel((x, 2.1, front), (4.2, 4.2), "+z", door)
        for y in (0.9, 1.9, 2.9, 3.9):
            b.panel((x, y, front + 0.01), (4.2, 0.06), "+z", (door[0] * 0.7, door[1] * 0.7, door[2] * 0.7))
    b.box((width * 0.6, 0.8, 0.15), (0, height - 0.7, depth / 2 + 0.08), sign)
    for side in (-1, 1):
        for z in (-2.5, 2.5):
            b.panel((side * (width / 2 + 0.01), 3.4, z), (1.6, 1.4), "+x" if side > 0 else "-x", GLASS)
    b.build(name, kit)


road_bend()
rail_crossing()
barrier()
cone()
parking_spot()
marker("DropArea", (0.1, 0.8, 0.3), 5.0)
marker("WorkZone", (1.0, 0.6, 0.05), 7.0)
work_building("FireStation", (0.78, 0.22, 0.18), (0.85, 0.15, 0.12), (0.95, 0.95, 0.92))
work_building("Garage", (0.70, 0.72, 0.74), (0.55, 0.60, 0.66), (0.20, 0.35, 0.70))

road_straight()
road_junction()
pavement_piece()
for i, h in enumerate(range(8, 15)):
    building(h, i)
tree()
lamp_post()
traffic_light()

# Flat pieces throw no shadow worth a caster draw: the game makes them cast none.
for name in ("RoadStraight", "RoadJunction", "Pavement", "RoadBend", "RoadRailCrossing", "ParkingSpot",
             "DropArea", "WorkZone"):
    mk.bpy.data.objects[name]["castShadows"] = False

parts = ["RoadStraight", "RoadJunction", "Pavement"] + ["Building%d" % h for h in range(8, 15)] + [
    "Tree", "LampPost", "TrafficLight", "LampRed", "LampAmber", "LampGreen", "RoadBend",
    "RoadRailCrossing", "Barrier", "Cone", "ParkingSpot", "DropArea", "WorkZone", "FireStation", "Garage"]
mk.export("CityKit", parts=parts, triangle_budget=12000)
