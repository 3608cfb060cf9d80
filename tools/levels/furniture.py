#!/usr/bin/env python3
"""Places the street furniture of the taxi, railway-crossing and junction levels: lamp posts
and trees along both pavements, barrier rows closing the street ends. Each piece carries the
collider a car runs into (a barrier row's collider sits on the row). The script replaces the
furniture it owns (objects named LampPost, Tree, RoadStart, RoadEnd) and leaves everything
else in the level alone, so it can run again after a level changes.

The gaps keep the furniture clear of the gameplay: the taxi stop, the bus stop and the walker's
pavement on Level_4, the crossing signals and the railway on Level_6, the junction with its
signals and stop lines on Level_8. Traffic drives on the lanes at +-2.5 m; the pavement pieces
stand at 5.3 m (lamp posts) and 7.2 m (trees) from the road's centre line, as on Level_1.

Run from the source tree's root: python3 tools/levels/furniture.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "assets", "resources", "Levels")

OWNED = {"LampPost", "Tree", "RoadStart", "RoadEnd"}
KIT = "Models/CityKit"
LAMP_X = 5.3
TREE_X = 7.2


def lamp(x, z, yaw):
    return {"name": "LampPost", "transform": {"position": [x, 0, z], "rotation": [0, yaw, 0]},
            "model": {"path": KIT, "node": "LampPost"},
            "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 5.6, 0.3], "center": [0, 2.8, 0]}}]}


def tree(x, z):
    return {"name": "Tree", "transform": {"position": [x, 0, z], "rotation": [0, 0, 0]},
            "model": {"path": KIT, "node": "Tree"},
            "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 2.2, 0.4], "center": [0, 1.1, 0]}}]}


def barrier_row(name, x, z, yaw):
    return {"name": name, "tag": "Boundry", "transform": {"position": [x, 0, z], "rotation": [0, yaw, 0]},
            "components": [{"type": "BoxCollider", "fields": {"size": [10.4, 1.2, 0.6], "center": [0, 0.6, 0]}}],
            "children": [{"name": "Barrier", "transform": {"position": [bx, 0, 0]},
                          "model": {"path": KIT, "node": "Barrier"}} for bx in (-4, -2, 0, 2, 4)]}


def street_along_z(lamps, trees, skip_left=(), skip_right=()):
    """Furniture on both pavements of a street running along z at x = 0; a lamp post's arm
    reaches over the road. skip_* hold (from, to) spans of z kept free on that side."""
    def free(z, spans):
        return not any(a <= z <= b for a, b in spans)
    out = []
    for z in lamps:
        if free(z, skip_left):
            out.append(lamp(-LAMP_X, z, 90))
        if free(z, skip_right):
            out.append(lamp(LAMP_X, z, -90))
    for z in trees:
        if free(z, skip_left):
            out.append(tree(-TREE_X, z))
        if free(z, skip_right):
            out.append(tree(TREE_X, z))
    return out


def turned(pieces):
    """The same pieces for a street running along x: (x, z) -> (z, -x), yaw + 90."""
    for p in pieces:
        t = p["transform"]
        x, y, z = t["position"]
        t["position"] = [z, y, -x]
        t["rotation"][1] = (t["rotation"][1] + 90 + 180) % 360 - 180
    return pieces


def level_4():
    # The walker goes up the right pavement from z -4 to 34 past the bus stop at 20, and the
    # passenger crosses it from the shelter to the taxi bay at 20.
    return street_along_z(range(-60, 101, 20), range(-50, 91, 20),
                          skip_right=[(2, 38)]) + [
        barrier_row("RoadStart", 0, -73, 0), barrier_row("RoadEnd", 0, 113, 0)]


def level_6():
    # The railway crosses at z 20 with its signals at z 14.5 and 25.5.
    gap = [(12, 28)]
    return street_along_z(range(-60, 101, 20), range(-50, 91, 20), gap, gap) + [
        barrier_row("RoadStart", 0, -73, 0), barrier_row("RoadEnd", 0, 113, 0)]


def level_8():
    # Both streets cross at the origin; the junction with its signals and stop lines spans
    # about 10 m either way. The traffic paths run from -150 to 150 on each street.
    lamps = [z for z in range(-140, 141, 20) if abs(z) >= 20]
    trees = [z for z in range(-130, 131, 20) if abs(z) >= 30]
    pieces = street_along_z(lamps, trees) + turned(street_along_z(lamps, trees))
    return pieces + [
        barrier_row("RoadStart", 0, -155, 0), barrier_row("RoadEnd", 0, 155, 0),
        barrier_row("RoadStart", -155, 0, 90), barrier_row("RoadEnd", 155, 0, 90)]


def extra_roads_8(children):
    """The streets' far ends reach 160 m like their near ends reach -155 m, so the traffic
    cars turning round at the end of their paths stay on the tarmac inside the barriers."""
    have = {tuple(c["transform"]["position"]) for c in children if c.get("name") == "Road"}
    out = []
    for pos, yaw in (([0, 0, 155], 0), ([155, 0, 0], 90)):
        if tuple(pos) not in have:
            out.append({"name": "Road", "model": {"path": KIT, "node": "RoadStraight"},
                        "transform": {"position": pos, "rotation": [0, yaw, 0]}})
    return out


def dress(n, pieces):
    path = os.path.join(LEVELS, f"Level_{n}.json")
    with open(path) as f:
        level = json.load(f)
    kids = [c for c in level["children"] if c.get("name") not in OWNED]
    if n == 8:
        roads = [i for i, c in enumerate(kids) if c.get("name") == "Road"]
        extra = extra_roads_8(kids)
        kids[roads[-1] + 1:roads[-1] + 1] = extra
    last = max(i for i, c in enumerate(kids) if c.get("name") == "Building")
    kids[last + 1:last + 1] = pieces
    level["children"] = kids
    with open(path, "w") as f:
        f.write(json.dumps(level, indent=4) + "\n")


if __name__ == "__main__":
    dress(4, level_4())
    dress(6, level_6())
    dress(8, level_8())
