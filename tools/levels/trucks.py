#!/usr/bin/env python3
"""Writes the truck templates (tow, crane and fire trucks, the wreck, the broken-down car,
the drop area, the work zone, a fire) and the three truck levels as JSON under
assets/resources. The trucks' meshes come from the models in assets/models; each moving part
of a rig is an object of its own with the model's node meshes on it, so that the controllers
can move the parts and the prepared animations can sit on them.

Run from the source tree's root: python3 tools/levels/trucks.py
"""
import json
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RES = os.path.join(ROOT, "assets", "resources")

PLAYER_LAYER = 8
TARGET_LAYER = 10   # what the crane's jaw and the tow hook look for: wrecks, drop areas
FIRE_LAYER = 11


def load_glb(name):
    with open(os.path.join(ROOT, "assets", "models", name + ".glb"), "rb") as f:
        b = f.read()
    n = struct.unpack("<I", b[12:16])[0]
    return json.loads(b[20:20 + n])


MODELS = {}


def node_meshes(model, node):
    """The model node's mesh as one child per material (what a model import gives)."""
    if model not in MODELS:
        MODELS[model] = load_glb(model)
    g = MODELS[model]
    nd = next(n for n in g["nodes"] if n.get("name") == node)
    out = []
    for k, prim in enumerate(g["meshes"][nd["mesh"]]["primitives"]):
        m = g["materials"][prim.get("material", 0)]
        pbr = m.get("pbrMetallicRoughness", {})
        mat = {"color": [round(c, 4) for c in pbr.get("baseColorFactor", [1, 1, 1, 1])]}
        strength = m.get("extensions", {}).get("KHR_materials_emissive_strength", {}).get("emissiveStrength", 1)
        em = m.get("emissiveFactor")
        if em and any(em):
            mat["emission"] = [round(c * strength, 4) for c in em]
        mat["smoothness"] = round(max(0.0, min(1.0, 1 - pbr.get("roughnessFactor", 1))), 4)
        if m.get("alphaMode") == "BLEND":
            mat["renderMode"] = "Transparent"
        out.append({"name": m.get("name", "Primitive"), "components": [
            {"type": "MeshFilter", "fields": {"mesh": f"Models/{model}#{node}#{k}"}},
            {"type": "MeshRenderer", "fields": {"material": mat}}]})
    return out


def node_pose(model, node):
    if model not in MODELS:
        MODELS[model] = load_glb(model)
    nd = next(n for n in MODELS[model]["nodes"] if n.get("name") == node)
    return [round(v, 4) for v in nd.get("translation", [0, 0, 0])]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, id=None, **kw):
    o = {}
    if id is not None:
        o["id"] = id
    o["name"] = name
    o.update(kw)
    t = {}
    if pos is not None:
        t["position"] = pos
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    enabled = fields.pop("_enabled", None)
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(i, **kw):
    r = {"ref": i}
    r.update(kw)
    return r


def cube(name, pos, scale, color, collider=False, rot=None, **kw):
    comps = []
    if collider:
        comps.append(comp("BoxCollider", size=[1, 1, 1]))
    mat = {"color": color}
    if len(color) == 4 and color[3] < 1:
        mat["renderMode"] = "Transparent"
    mat.update(kw.pop("material", {}))
    comps += [comp("MeshFilter", mesh=kw.pop("mesh", "Cube")), comp("MeshRenderer", material=mat)]
    return obj(name, pos=pos, rot=rot, scale=scale, comps=comps, **kw)


def part(model, node, name=None, pos=None, **kw):
    """An object at the node's pose in its parent carrying the node's mesh."""
    return obj(name or node, pos=node_pose(model, node) if pos is None else pos,
               children=node_meshes(model, node) + kw.pop("children", []), **kw)


# ---- the truck chassis shared by the three trucks ----

WHEEL = {
    "radius": 0.46, "mass": 60, "suspensionDistance": 0.3,
    "suspensionSpring": {"spring": 150000, "damper": 14000, "targetPosition": 0.5},
    "wheelDampingRate": 0.25,
    "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1, "asymptoteSlip": 0.8, "asymptoteValue": 0.5,
                        "stiffness": 1},
    "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1, "asymptoteSlip": 0.5, "asymptoteValue": 0.75,
                         "stiffness": 1},
}


def car_extras():
    """The label bubble and the guide line of the player's car, as the car template has them."""
    with open(os.path.join(RES, "Vehicles", "Car.json")) as f:
        car = json.load(f)
    keep = [c for c in car["children"] if c.get("name") in ("CarTextBubble", "GuideMount")]
    for c in keep:
        if c["name"] == "CarTextBubble":
            c["transform"]["position"] = [0, 3.6, 0]
        if c["name"] == "GuideMount":
            c["transform"]["position"] = [0, 0.15, -3.4]
    return keep


def truck(name, model, handling, extra_components, rig, mass=6500):
    wheels = []
    wid = 10
    for label, x, z, node in (("FL", -0.95, 2.25, "WheelFL"), ("FR", 0.95, 2.25, "WheelFR"),
                              ("RL", -0.95, -1.55, "WheelRL"), ("RR", 0.95, -1.55, "WheelRR")):
        wheels.append(obj("WheelCollider " + label, id=wid, pos=[x, 0.58, z], layer=PLAYER_LAYER,
                          comps=[comp("WheelCollider", **WHEEL)]))
        wheels.append(obj("Wheel " + label, id=wid + 1, pos=[x, 0.46, z], layer=PLAYER_LAYER,
                          children=[obj("Tyre", layer=PLAYER_LAYER, children=node_meshes(model, node))]))
        wid += 3
    ctrl = {
        "frontLeftMesh": ref(11), "frontLeftCollider": ref(10),
        "frontRightMesh": ref(14), "frontRightCollider": ref(13),
        "rearLeftMesh": ref(17), "rearLeftCollider": ref(16),
        "rearRightMesh": ref(20), "rearRightCollider": ref(19),
        "useTouchControls": True,
    }
    ctrl.update(handling)
    root = obj(name, id=1, tag="Player", layer=PLAYER_LAYER, comps=[
        comp("Rigidbody", mass=mass, drag=0, angularDrag=0.05),
        comp("CorvaneCarController", **ctrl),
        comp("CarText", carText=ref(50), carTrail=ref(61), scaleValue=1),
        comp("CarBoundryDetector"),
    ] + extra_components, children=[
        obj("Chassis", id=2, tag="Player", layer=PLAYER_LAYER, pos=[0, 1.05, 0.07], scale=[2.2, 1.0, 6.4],
            comps=[comp("BoxCollider", size=[1, 1, 1])]),
        obj("Cab", id=3, tag="Player", layer=PLAYER_LAYER, pos=[0, 2.0, 2.2], scale=[2.1, 1.2, 2.1],
            comps=[comp("BoxCollider", size=[1, 1, 1])]),
        obj("BodyModel", tag="Player", layer=PLAYER_LAYER, children=node_meshes(model, "Body")),
        part(model, "Beacon", pos=[0, 2.66, 2.1]),
    ] + wheels + car_extras() + rig)
    return root


# Handling: heavier, slower and wider-turning than the car (90 km/h, 27 degrees, 1,200 kg).
# The motor's torque per wheel is 50 N·m × accelerationMultiplier: about 1 m/s² for a truck of
# 6 to 7.5 tonnes on its 0.46 m wheels (the car has about 3 m/s²).
TRUCK_HANDLING = {
    "maxSpeed": 55, "maxReverseSpeed": 25, "accelerationMultiplier": 18, "maxSteeringAngle": 24,
    "steeringSpeed": 0.35, "brakeForce": 4500, "decelerationMultiplier": 2, "handbrakeDriftMultiplier": 3,
    "bodyMassCenter": [0, 0.7, 0.2],
}
CRANE_HANDLING = dict(TRUCK_HANDLING, maxSpeed=45, accelerationMultiplier=17, maxSteeringAngle=22,
                      bodyMassCenter=[0, 0.8, 0.0])
FIRE_HANDLING = dict(TRUCK_HANDLING, maxSpeed=60, maxSteeringAngle=24)
TOW_HANDLING = dict(TRUCK_HANDLING, maxSpeed=65, accelerationMultiplier=18, maxSteeringAngle=25)


def write(path, data):
    full = os.path.join(RES, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(full, ROOT))


def extend_anim(end, duration=0.3, anim="Scale", relative=False, ease="OutQuad"):
    return comp("TweenAnimation", id="Extend", animationType=anim, endValue=end, duration=duration,
                autoPlay=False, autoKill=False, isRelative=relative, ease=ease)


# ---- crane truck ----

def crane_truck():
    M = "CraneTruck"
    # Outriggers: a beam each side (the bar, scaled out along x by its "Extend") with a foot plate.
    bars = []
    for side, sid, pid in (("Left", 110, 111), ("Right", 112, 113)):
        bars.append(part(M, "Bar" + side, id=sid, comps=[extend_anim([1.8, 1, 1])], children=[
            part(M, "Plate" + side, id=pid)]))
    # Claws: both open sideways in their own frame; the right one's frame is turned round so
    # the same local x opens it the other way.
    claws = []
    for side, cid, turn in (("Left", 120, 0), ("Right", 121, 180)):
        claws.append(obj(side + "Side", rot=[0, turn, 0], children=[
            part(M, "Jaw" + side, id=cid, pos=[0.22, -0.05, 0],
                 comps=[extend_anim([0.34, -0.05, 0], anim="LocalMove")])]))
    jaw = obj("Jaw", id=104, pos=[0, -0.6, 2.95], children=[
        obj("JawModel", scale=[4, 2.5, 4], children=node_meshes(M, "Jaw") + claws),
        obj("JawVehiclePos", id=105, pos=[0, -1.45, 0]),
    ])
    arm = obj("Arm", id=103, pos=[0, 0, 1.5], children=[
        part(M, "ArmExtension", pos=[0, 0, 2.4]),
        part(M, "HookExtender", pos=[0, -0.1, 2.95]),
        jaw,
    ])
    base = obj("Base", id=101, pos=[0, 1.16, -1.6], rot=[0, 180, 0], comps=[
        comp("AudioSource", clip="Audio/CraneMotor", loop=True, playOnAwake=False, volume=0.6, spatialBlend=0.5)],
        children=node_meshes(M, "Base") + [
        part(M, "Spotlight", children=[
            obj("Lamp", id=106, rot=[60, 0, 0], comps=[
                comp("Light", _enabled=False, type="Spot", color=[1, 1, 1, 1], intensity=3, range=16,
                     spotAngle=50)])]),
        obj("ArmMount", pos=[0, 1.75, -0.1], children=node_meshes(M, "Arm") + [
            obj("Expander", pos=[0, 0, 3], children=[
                cube("Sleeve", [0, 0, 0.275], [0.34, 0.34, 0.55], [0.85, 0.62, 0.1])]),
            arm,
        ]),
    ])
    aim = obj("AimPoint", id=107, pos=[0, 0.06, -6], children=[
        cube("Ring", [0, 0, 0], [1.4, 0.02, 1.4], [1, 0.85, 0.1, 0.6], mesh="Cylinder")])
    centre = obj("AimCentre", id=108, pos=[0, 0, 0])
    crane = comp("CraneController", canCompleteLevel=True, vehicleMask=1 << TARGET_LAYER,
                 jawExtendPos=-0.8, jawStartPos=-0.1, hookStartPos=0.22, barStartPos=1,
                 craneBase=ref(101), spotLight=ref(106, component="Light"), targetTransform=ref(108),
                 craneArm=ref(103), jawBase=ref(104), jawVehiclePos=ref(105), target=ref(107),
                 hookExtender=[ref(120), ref(121)], hookBar=[ref(110), ref(112)], jaw=[ref(111), ref(113)])
    return truck("CraneTruck", M, CRANE_HANDLING, [crane], bars + [base, aim, centre], mass=7500)


# ---- fire truck ----

def fire_truck():
    M = "FireTruck"
    water = obj("Water", id=102, comps=[
        comp("ParticleSystem", playOnAwake=False, looping=True, startLifetime=1.4, startSpeed=22, startSize=0.3,
             startColor=[0.75, 0.88, 1.0, 0.85], gravityModifier=0.15, maxParticles=800, simulationSpace="World",
             startRandomness=0.12, emissionRate=110, shapeType="Cone", shapeAngle=2.5, shapeRadius=0.06,
             endColor=[1, 1, 1, 0.25], endSize=3, collision=True, collidesWith=1 | (1 << FIRE_LAYER), bounce=0.2,
             dampen=0.6, lifetimeLoss=0.7),
        comp("FireExtinguisher"),
        comp("AudioSource", clip="Audio/WaterJet", loop=True, playOnAwake=False, volume=0.7, spatialBlend=0.5)])
    cannon = part(M, "Cannon", id=101, children=[obj("Nozzle", pos=[0, 0, 0.8], children=[water])])
    rig = [
        part(M, "LadderBase", children=[
            part(M, "Ladder", children=[part(M, "LadderExtension")])]),
        part(M, "CannonBase", children=[cannon]),
    ]
    ctrl = comp("FireBrigaeController", hook=ref(101), waterParticle=ref(102, component="ParticleSystem"),
                fireMask=1 << FIRE_LAYER)
    return truck("FireTruck", M, FIRE_HANDLING, [ctrl], rig, mass=7000)


def fire():
    # The fire's origin is the middle of its flames: the cannon turns to look at it.
    return obj("Fire", id=1, layer=FIRE_LAYER, comps=[
        comp("BoxCollider", size=[1.8, 1.8, 1.8]), comp("Fire", light=ref(4))], children=[
        obj("Flames", id=2, pos=[0, -0.8, 0], rot=[-90, 0, 0], comps=[
            comp("ParticleSystem", startLifetime=0.9, startSpeed=2.4, startSize=1.1, startColor=[1, 0.55, 0.12, 0.95],
                 gravityModifier=-0.15, maxParticles=200, simulationSpace="World", startRandomness=0.35,
                 emissionRate=45, shapeType="Cone", shapeAngle=18, shapeRadius=0.55, endColor=[1, 0.15, 0.0, 0.0],
                 endSize=0.35, blendMode="Additive")]),
        obj("Smoke", id=3, pos=[0, 0.6, 0], rot=[-90, 0, 0], comps=[
            comp("ParticleSystem", startLifetime=2.6, startSpeed=1.6, startSize=1.2, startColor=[0.25, 0.25, 0.27, 0.55],
                 gravityModifier=-0.05, maxParticles=150, simulationSpace="World", startRandomness=0.3,
                 emissionRate=14, shapeType="Cone", shapeAngle=12, shapeRadius=0.5, endColor=[0.5, 0.5, 0.5, 0.0],
                 endSize=3.2)]),
        obj("Glow", id=4, pos=[-0.8, 0.2, 0], comps=[
            comp("Light", type="Point", color=[1, 0.55, 0.2, 1], intensity=2.5, range=7)]),
        cube("Scorch", [0.85, 0, 0], [0.05, 2.0, 2.0], [0.08, 0.07, 0.07]),
    ])


# ---- tow truck ----

def tow_truck():
    M = "TowTruck"
    # The boom turns about the pivot's local up, which the mount turns upside down; the frame
    # inside turns the boom upright again. The boom thus shows the pivot's heading mirrored:
    # the right arrow's 90 degrees swing it out to the truck's right, the left arrow's 270 to
    # its left, down (0) leaves it over the tail and up (180) lays it over the cab.
    hook = part(M, "Hook", id=104, pos=[0, 0, 0])
    rig = [obj("BoomMount", pos=[0, 1.75, -0.3], rot=[0, 0, 180], children=[
        obj("Boom", id=101, comps=[
            comp("TowController", expander=ref(102), expandLimit=-3.3, expandSpeed=2, rotationSpeed=360)], children=[
            obj("BoomFrame", rot=[0, 0, 180], children=node_meshes(M, "Boom") + [
                part(M, "Expander", id=102, children=[
                    obj("HookCable", id=103, pos=[0, -0.1, -1.45], children=[hook])])])])])]
    ctrl = comp("TowHookController", hook=ref(104), expander=ref(103), expanderZLimit=0.5, groundDistance=1,
                desiredDistanceToGround=0.3, hookDetectionDistance=2.5)
    return truck("TowTruck", M, TOW_HANDLING, [ctrl], rig, mass=6000)


def broken_car():
    """The car that broke down: the tow hook takes colliders tagged "Vehicle"."""
    with open(os.path.join(RES, "Vehicles", "Car.json")) as f:
        car = json.load(f)
    visual = [c for c in car["children"] if c.get("name") in ("BodyModel",) or c.get("name", "").startswith("Wheel ")]
    for v in visual:
        v.pop("id", None)
        v.pop("tag", None)
        v["layer"] = TARGET_LAYER
        for c in v.get("children", []):
            c.pop("id", None)
            c["layer"] = TARGET_LAYER
    return obj("BrokenCar", id=1, tag="Vehicle", layer=TARGET_LAYER, comps=[
        comp("Rigidbody", mass=1100, isKinematic=True),
        comp("BoxCollider", center=[0, 0.72, 0], size=[1.8, 1.4, 4.4])], children=visual + [
        obj("Hazard", pos=[0, 1.5, 0], children=[
            cube("Lamp", [0.5, 0, -2.1], [0.25, 0.12, 0.05], [1, 0.6, 0.0], material={"emission": [1.2, 0.6, 0.0]}),
            cube("Lamp", [-0.5, 0, -2.1], [0.25, 0.12, 0.05], [1, 0.6, 0.0],
                 material={"emission": [1.2, 0.6, 0.0]})]),
        cube("Bonnet", [0, 1.1, 1.5], [1.6, 0.06, 1.2], [0.9, 0.85, 0.2], rot=[-35, 0, 0]),
    ])


def wreck():
    return obj("Wreck", id=1, layer=TARGET_LAYER, comps=[
        comp("BoxCollider", center=[0, 0.7, 0], size=[1.82, 1.32, 4.7]),
        comp("WreckedVehicle", targetPos=ref(2), jawRetractPos=-0.1, hookRetractPos=0.25, barRetractPos=1,
             vehicleYPos=-1.45),
    ], children=[
        obj("TargetPos", id=2, pos=[0, 0.9, 0]),
        obj("Visual", layer=TARGET_LAYER, comps=[
            comp("Outline", _enabled=False, outlineColor=[0.2, 1, 0.3, 1], outlineWidth=5)], children=[
            obj("Body", layer=TARGET_LAYER, children=node_meshes("Wreck", "Body")),
            obj("WheelFL", pos=node_pose("Wreck", "WheelFL"), children=node_meshes("Wreck", "WheelFL")),
            obj("WheelFR", pos=node_pose("Wreck", "WheelFR"), children=node_meshes("Wreck", "WheelFR")),
            obj("WheelRR", pos=node_pose("Wreck", "WheelRR"), children=node_meshes("Wreck", "WheelRR")),
        ]),
    ])


def drop_area():
    return obj("DropArea", id=1, layer=TARGET_LAYER, comps=[
        comp("BoxCollider", center=[0, 0.05, 0], size=[6, 0.1, 6]), comp("VehicleDropArea")], children=[
        cube("Pad", [0, 0.02, 0], [6, 0.02, 6], [0.95, 0.75, 0.1]),
        cube("Cross", [0, 0.035, 0], [5, 0.01, 0.5], [0.15, 0.15, 0.15]),
        cube("Cross", [0, 0.035, 0], [0.5, 0.01, 5], [0.15, 0.15, 0.15]),
        cube("Sign", [3.2, 2.2, 0], [0.15, 1.2, 2.4], [0.15, 0.4, 0.85]),
        cube("Post", [3.2, 0.8, 0], [0.15, 1.6, 0.15], [0.4, 0.4, 0.4]),
    ])


def work_zone():
    # A TriggerVehicleEvent whose actions the level fills in.
    return obj("WorkZone", id=1, comps=[
        comp("BoxCollider", isTrigger=True, size=[4, 0.2, 6]),
        comp("TriggerVehicleEvent", parkingArea=ref(1, component="BoxCollider"), playerLayerMask=1 << PLAYER_LAYER,
             delay=0.5),
    ], children=[
        cube("Marking", [0, 0.015, 0], [4, 0.01, 6], [0.2, 0.6, 1.0, 0.5], material={"emission": [0.05, 0.2, 0.4]}),
        obj("Arrow", id=2, pos=[0, 2.5, 0], children=[
            cube("Head", [0, 0, 0], [0.8, 0.8, 0.8], [0.2, 0.6, 1.0], rot=[45, 0, 45])]),
    ])


# ---- levels ----

GRASS = [0.36, 0.55, 0.3]
KIT = "Models/CityKit"
ROAD_HALF = 4.5     # the kit's carriageway is 9 m wide
PAVE_OUT = 9.0      # its pavements reach 9 m from the middle
PIECE = 10.0        # a straight road piece is 10 m long
JUNCTION_HALF = 9.0
BUILDINGS = ["Building11", "Building13", "Building8", "Building10", "Building12", "Building14", "Building9"]
SIDE_X = 14         # building rows along the street


def kit(name, node, pos, rot=None, collider=None):
    """A piece of the city kit; collider is (size, centre) of its box."""
    o = obj(name, pos=pos, rot=rot, comps=[comp("BoxCollider", size=collider[0], center=collider[1])]
            if collider else None)
    o["model"] = {"path": KIT, "node": node}
    return o


def building(node, pos, rot):
    h = int(node[len("Building"):])
    return kit("Building", node, pos, rot, ([9, h, 10], [0, h / 2, 0]))


def lamp_post(x, z):
    return kit("LampPost", "LampPost", [x, 0, z], [0, 90 if x < 0 else -90, 0], ([0.3, 5.6, 0.3], [0, 2.8, 0]))


def tree(x, z, turn):
    return kit("Tree", "Tree", [x, 0, z], [0, turn, 0], ([0.4, 2.2, 0.4], [0, 1.1, 0]))


def traffic_light(x, z, turn):
    return kit("TrafficLight", "TrafficLight", [x, 0, z], [0, turn, 0], ([0.3, 3.8, 0.3], [0, 1.9, 0]))


def barrier_row(name, pos, turn, width=10.4):
    """Barriers across a street end; the row's collider is the boundary the car must not cross."""
    n = int(round((width - 0.4) / 2)) + 1
    xs = [-(n - 1) + 2 * k for k in range(n)]
    return obj(name, tag="Boundry", pos=pos, rot=[0, turn, 0],
               comps=[comp("BoxCollider", size=[width, 1.2, 0.6], center=[0, 0.6, 0])],
               children=[kit("Barrier", "Barrier", [x, 0, 0]) for x in xs])


def city(start, end, junctions=(), clear=()):
    """A kit street along +z from start to end with the given junctions on it.

    junctions: (z, {side: arm}) where side is -1 (left, -x) or 1 (right, +x) and arm is "open"
    (something of the level stands in it: a barrier row and a building close it further out),
    "closed" (barred at its mouth) or absent (barred at its mouth too).
    clear: (z0, z1, side) stretches of pavement kept free of posts and trees, where a truck
    works across the pavement; side 0 clears both sides.
    Building rows leave out the junctions and the stretches the level's own buildings take
    (listed in clear with a fourth element True).
    """
    items = [cube("Ground", [0, -0.5, (start + end) / 2], [200, 1, end - start + 160], GRASS, collider=True,
                  material={}, )]
    items[0]["components"][2]["fields"]["shadowCastingMode"] = "Off"
    js = sorted(junctions, key=lambda j: j[0])

    def in_junction(z, margin=0.0):
        return any(abs(z - jz) < JUNCTION_HALF + margin for jz, _ in js)

    def cleared(z, side, buildings=False):
        for c in clear:
            z0, z1, s = c[0], c[1], c[2]
            if buildings and not (len(c) > 3 and c[3]):
                continue
            if z0 <= z <= z1 and (s == 0 or s == side):
                return True
        return False

    # Road pieces: straights fill the street between the junctions, each gap with whole
    # pieces stretched or squeezed a little along the street where it is not a multiple of 10 m.
    z = start
    for z0, jz in [(jz - JUNCTION_HALF, jz) for jz, _ in js] + [(end, None)]:
        gap = z0 - z
        n = max(1, int(round(gap / PIECE))) if gap > 1e-6 else 0
        for i in range(n):
            length = gap / n
            piece = kit("Road", "RoadStraight", [0, 0, round(z + length * (i + 0.5), 3)])
            if abs(length - PIECE) > 1e-6:
                piece["transform"]["scale"] = [1, 1, round(length / PIECE, 4)]
            items.append(piece)
        if jz is not None:
            items.append(kit("Road", "RoadJunction", [0, 0, jz]))
            z = jz + JUNCTION_HALF

    # Building rows facing the street.
    k = 0
    for side in (-1, 1):
        bz = start + 6 + (0 if side < 0 else 8)
        while bz < end - 4:
            if not in_junction(bz, 5) and not cleared(bz, side, buildings=True):
                items.append(building(BUILDINGS[k % len(BUILDINGS)], [side * SIDE_X, 0, bz], [0, -90 * side, 0]))
            k += 1
            bz += 16

    # Lamp posts at the kerb and trees on the pavement, every 20 m on both sides.
    for side in (-1, 1):
        n = 0
        pz = start + 8
        while pz < end - 4:
            for z_, make in ((pz, lambda z_: lamp_post(side * 5.3, z_)),
                             (pz + 10, lambda z_: tree(side * 7.2, z_, (37 * n) % 360))):
                if z_ < end - 4 and not in_junction(z_, 1) and not cleared(z_, side):
                    items.append(make(z_))
            n += 1
            pz += 20

    # The junctions: a traffic light before each, the arms barred.
    for jz, arms in js:
        items.append(traffic_light(-5.2, jz - JUNCTION_HALF - 0.5, 180))
        for side in (-1, 1):
            arm = arms.get(side, "closed")
            turn = 90 * side
            if arm == "free":       # the level's own building closes it
                continue
            if arm == "open":
                items.append(barrier_row("SideStreetEnd", [side * 12.5, 0, jz], turn))
                items.append(building(BUILDINGS[(k + side) % len(BUILDINGS)], [side * 19, 0, jz], [0, -90 * side, 0]))
            else:
                items.append(barrier_row("SideStreetEnd", [side * 9.5, 0, jz], turn))
                items.append(building(BUILDINGS[(k + 2 + side) % len(BUILDINGS)], [side * 16, 0, jz],
                                      [0, -90 * side, 0]))

    # Both street ends barred, with a row of houses behind.
    items.append(barrier_row("RoadEnd", [0, 0, end], 0))
    items.append(barrier_row("RoadStart", [0, 0, start], 180))
    for x, node in ((-10, "Building10"), (0, "Building12"), (10, "Building14")):
        items.append(building(node, [x, 0, end + 7], [0, 180, 0]))
        items.append(building(node, [x, 0, start - 7], None))
    return items


def level(name, truck_template, truck_overrides, end_point, items, route):
    return obj(name, id=1, comps=[comp("LevelProperties", carController=ref(2), playerPos=ref(3), cameraPos=ref(4),
                                       endPoint=ref(5)),
                                  comp("SceneFog", fogStartDistance=45, fogEndDistance=230)], children=items + [
        {"id": 2, "template": truck_template, "name": "PlayerTruck", "transform": {"position": [0, 0.05, 0]},
         "overrides": truck_overrides},
        obj("PlayerPos", id=3, pos=[0, 0.05, 0]),
        obj("CameraPos", id=4, pos=[0, 4, -9], rot=[15, 0, 0]),
        obj("EndPoint", id=5, pos=end_point),
        obj("AutoplayRoute", children=[obj("Point", pos=p) for p in route]),
    ])


def zone(id, pos, on_enter, rot=None):
    z = {"id": id, "template": "WorkZone", "transform": {"position": pos}, "overrides": [
        {"component": "TriggerVehicleEvent", "fields": {"OnTriggerEnter": on_enter}}]}
    if rot:
        z["transform"]["rotation"] = rot
    return z


def level_5():
    crane = lambda on: {"target": ref(2), "component": "CraneController", "method": "ChangeControls", "arg": on}
    items = city(-46, 122, junctions=[(43, {1: "open"}), (103, {1: "open"})], clear=[(28, 58, 1), (88, 118, 1)]) + [
        zone(30, [0, 0, 40], [crane(True)]),
        {"id": 31, "template": "Wreck", "transform": {"position": [7, 0, 43], "rotation": [0, 90, 0]}},
        zone(32, [0, 0, 100], [crane(True)]),
        {"id": 33, "template": "DropArea", "name": "ServiceStation", "transform": {"position": [7.5, 0, 103]}},
    ]
    return level("Level_5", "Vehicles/CraneTruck",
                 [{"component": "CraneController", "fields": {"tutorial": True, "canCompleteLevel": True}}],
                 [7.5, 0, 103], items, [[0, 0, 41], [0, 0, 101]])


def level_7():
    fires = [(40, [9.0, 1.3, 45]), (41, [9.0, 4.0, 50]), (42, [9.0, 1.3, 55])]
    on_enter = [
        {"target": ref(2), "component": "FireBrigaeController", "method": "ChangeControls", "arg": True},
        {"target": ref(2), "component": "FireBrigaeController", "method": "SetYMinClamp", "arg": -10},
        {"target": ref(2), "component": "FireBrigaeController", "method": "SetYMaxClamp", "arg": 80},
        {"target": ref(2), "component": "FireBrigaeController", "method": "SetRotation", "arg": ref(40)},
    ]
    house = obj("BurningHouse", pos=[14, 0, 50], children=[
        cube("Walls", [0, 3.5, 0], [9.6, 7, 16], [0.86, 0.8, 0.66], collider=True),
        cube("Roof", [0, 7.6, 0], [10.4, 1.2, 17], [0.6, 0.22, 0.18]),
        cube("Door", [-4.85, 1.1, 0], [0.1, 2.2, 1.3], [0.35, 0.22, 0.12]),
        cube("Window", [-4.85, 4.0, -5], [0.1, 1.4, 1.6], [0.2, 0.25, 0.3]),
        cube("Window", [-4.85, 4.0, 5], [0.1, 1.4, 1.6], [0.2, 0.25, 0.3]),
    ])
    items = city(-50, 80, clear=[(28, 68, 1, True)]) + [house] + [
        {"id": i, "template": "Fire", "transform": {"position": p}} for i, p in fires] + [
        obj("FireManager", id=45, pos=[9, 2, 50], comps=[
            comp("FireManager", fires=[ref(i, component="Fire") for i, _ in fires]),
            comp("AudioSource", clip="Audio/FireCrackle", loop=True, playOnAwake=True, volume=0.8, spatialBlend=0.6,
                 minDistance=4, maxDistance=60)]),
        zone(30, [0, 0, 38], on_enter),
    ]
    return level("Level_7", "Vehicles/FireTruck", [], [0, 0, 38], items, [[0, 0, 37]])


def level_9():
    brakes = lambda on: {"target": ref(2), "component": "CorvaneCarController", "method": "ToggleBrakes", "arg": on}
    garage = obj("Garage", pos=[8.5, 0, 100], children=[
        cube("Back", [4.5, 2.5, 0], [0.4, 5, 10], [0.7, 0.72, 0.76], collider=True),
        cube("Roof", [0.5, 5.2, 0], [8.6, 0.4, 10.4], [0.25, 0.35, 0.6]),
        cube("Side", [0.5, 2.5, -5], [8.6, 5, 0.4], [0.7, 0.72, 0.76], collider=True),
        cube("Sign", [-3.0, 4.6, -4.7], [3.2, 0.8, 0.1], [0.95, 0.8, 0.1]),
    ])
    spot = obj("GarageSpot", id=50, pos=[4.3, 0, 100], comps=[
        comp("BoxCollider", isTrigger=True, size=[3.4, 0.2, 6]),
        comp("ParkingSpot", parkingArea=ref(50, component="BoxCollider"), playerLayerMask=1 << TARGET_LAYER)],
        children=[cube("Bay", [0, 0.02, 0], [3.4, 0.02, 6], [0.2, 0.8, 0.35])])
    items = city(-44, 120, junctions=[(35, {1: "open"}), (100, {1: "free"})], clear=[(22, 50, 1)]) + [
        {"id": 31, "template": "BrokenCar", "transform": {"position": [4.3, 0.02, 34.6]}},
        zone(30, [0, 0, 40], [brakes(True)]),
        garage, spot,
    ]
    return level("Level_9", "Vehicles/TowTruck",
                 [{"component": "TowHookController", "fields": {"OnVehicleAttached": [brakes(False)]}}],
                 [4.3, 0, 100], items, [[0, 0, 41], [0, 0, 101]])


def main():
    write("Vehicles/CraneTruck", crane_truck())
    write("Wreck", wreck())
    write("DropArea", drop_area())
    write("WorkZone", work_zone())
    write("Levels/Level_5", level_5())
    write("Vehicles/FireTruck", fire_truck())
    write("Fire", fire())
    write("Levels/Level_7", level_7())
    write("Vehicles/TowTruck", tow_truck())
    write("BrokenCar", broken_car())
    write("Levels/Level_9", level_9())


if __name__ == "__main__":
    sys.exit(main())
