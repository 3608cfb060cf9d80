"""Shared building blocks for the model scripts in tools/models/.

Every model script builds its mesh from parameters with these helpers and ends with
`export(...)`, which writes the binary glTF file and the parts list the tests check.

Coordinates given to the helpers are the game's: metres, X to the model's right, Y up,
+Z forward (the game's world is left-handed). The helpers convert to Blender's right-handed,
Z-up space, where a model's front faces -Y and its right side -X; the glTF exporter
(+Y up) then puts the front on glTF's +Z and the engine's loader mirrors X back, so the
front ends on the engine's +Z and the right side on +X.

Run by `make models` as `blender -b --factory-startup -P <script.py> -- <out.glb>`.
"""

import json
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

# Game space (x right, y up, z forward) to Blender space: a reflection, so faces wound for
# the game read the other way in Blender; every helper recomputes face normals outwards.
GAME_TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


def B(x, y, z):
    """A game-space point as a Blender vector."""
    return Vector((-x, -z, y))


def reset():
    """An empty scene without the factory cube, camera and light."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.objects):
        for item in list(block):
            block.remove(item)


_materials = {}


def material(name, color, emissive=None, roughness=0.6, metallic=0.0, alpha=1.0, double_sided=True):
    """A glTF metallic-roughness material (cached by name). color and emissive are (r, g, b)
    in 0..1 linear; emissive lamps glow with that colour. double_sided=False exports it
    single-sided, so that the renderer skips the faces turned away from the camera: for
    models whose every face points outward (closed pieces with their normals recalculated,
    panels built facing their viewer), where a back face is always hidden behind a front."""
    if name in _materials:
        return _materials[name]
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.use_backface_culling = not double_sided
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (color[0], color[1], color[2], alpha)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    if emissive is not None:
        bsdf.inputs["Emission"].default_value = (emissive[0], emissive[1], emissive[2], 1.0)
        if "Emission Strength" in bsdf.inputs:
            bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha < 1.0:
        mat.blend_method = "BLEND"
        bsdf.inputs["Alpha"].default_value = alpha
    _materials[name] = mat
    return mat


def _object(name, bm, mat, parent=None, origin=(0, 0, 0), smooth_angle=None, recalc=True):
    """Wraps a bmesh as an object at a game-space origin (its vertices are relative to it)."""
    if recalc:
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    if mat is not None and not mesh.materials:
        mesh.materials.append(mat)
    if smooth_angle is not None:
        for poly in mesh.polygons:
            poly.use_smooth = True
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(smooth_angle)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = B(*origin)
    if parent is not None:
        obj.parent = parent
        obj.location = B(*origin)
    return obj


def _bevel(bm, width, segments):
    if width > 0:
        bmesh.ops.bevel(bm, geom=list(bm.edges) + list(bm.verts), offset=width, segments=segments,
                        profile=0.5, affect="EDGES", clamp_overlap=True)


def box(name, size, center=(0, 0, 0), bevel=0.0, segments=1, mat=None, parent=None,
        origin=(0, 0, 0), smooth_angle=None):
    """A box of size (x, y, z) centred at `center` (relative to the object's origin), its
    edges bevelled by `bevel` metres in `segments` steps."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    sx, sy, sz = size
    for v in bm.verts:
        p = v.co
        v.co = B(p.x * sx + center[0], p.y * sy + center[1], p.z * sz + center[2])
    _bevel(bm, bevel, segments)
    return _object(name, bm, mat, parent, origin, smooth_angle)


def add_box(obj, size, center, mat, bevel=0.0, segments=1):
    """Adds a (bevelled) box with its own material to an existing object's mesh."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        p = v.co
        v.co = B(p.x * size[0] + center[0], p.y * size[1] + center[1], p.z * size[2] + center[2])
    _bevel(bm, bevel, segments)
    _append(obj, bm, mat)


def _append(obj, bm, mat):
    """Merges bm into obj's mesh, its faces taking material mat."""
    mesh = obj.data
    if mat.name not in [m.name for m in mesh.materials]:
        mesh.materials.append(mat)
    index = [m.name for m in mesh.materials].index(mat.name)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    for f in bm.faces:
        f.material_index = index
    smooth = mesh.use_auto_smooth
    target = bmesh.new()
    target.from_mesh(mesh)
    tmp = bpy.data.meshes.new("tmp")
    bm.to_mesh(tmp)
    bm.free()
    target.from_mesh(tmp)
    bpy.data.meshes.remove(tmp)
    target.to_mesh(mesh)
    target.free()
    if smooth:
        for poly in mesh.polygons:
            poly.use_smooth = True


def extrude_profile(name, profile, width, mat=None, parent=None, origin=(0, 0, 0), bevel=0.0,
                    segments=1, smooth_angle=None):
    """A side profile [(z, y), ...] (a convex or simple outline seen from the right, in
    order) extruded symmetrically across x over `width` metres: car bodies, cabins."""
    bm = bmesh.new()
    half = width / 2
    left = [bm.verts.new(B(-half, y, z)) for z, y in profile]
    right = [bm.verts.new(B(half, y, z)) for z, y in profile]
    bm.faces.new(left)
    bm.faces.new(list(reversed(right)))
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((left[i], left[j], right[j], right[i]))
    _bevel(bm, bevel, segments)
    return _object(name, bm, mat, parent, origin, smooth_angle)


def _lathe_bm(profile, segments, axis):
    bm = bmesh.new()
    _lathe_into(bm, profile, segments, axis)
    return bm


def _lathe_into(bm, profile, segments, axis, center=(0, 0, 0), caps=True):
    """Adds the solid to bm; returns its vertices."""
    rings = []
    for radius, along in profile:
        ring = []
        for k in range(segments):
            a = 2 * math.pi * (k + 0.5) / segments
            c, s = math.cos(a) * radius, math.sin(a) * radius
            if axis == "x":
                p = (along, c, s)
            elif axis == "y":
                p = (c, along, s)
            else:
                p = (c, s, along)
            ring.append(bm.verts.new(B(p[0] + center[0], p[1] + center[1], p[2] + center[2])))
        rings.append(ring)
    for r in range(len(rings) - 1):
        if profile[r][0] == 0 and profile[r + 1][0] == 0:
            continue
        for k in range(segments):
            k2 = (k + 1) % segments
            quad = [rings[r][k], rings[r][k2], rings[r + 1][k2], rings[r + 1][k]]
            if profile[r][0] == 0:
                bm.faces.new((rings[r][0], quad[2], quad[3]))
            elif profile[r + 1][0] == 0:
                bm.faces.new((quad[0], quad[1], rings[r + 1][0]))
            else:
                bm.faces.new(quad)
    if caps and profile[0][0] > 0:
        bm.faces.new(rings[0])
    if caps and profile[-1][0] > 0:
        bm.faces.new(rings[-1])
    made = [v for ring in rings for v in ring]
    loose = [v for v in made if not v.link_faces]
    bmesh.ops.delete(bm, geom=loose, context="VERTS")
    return [v for v in made if v.is_valid]


def lathe(name, profile, segments, axis="x", mat=None, parent=None, origin=(0, 0, 0),
          smooth_angle=40, caps=True):
    """A solid of revolution: profile [(radius, along), ...] turned about the game-space axis
    through the object's origin, `segments` steps around (tyres, lamp posts, tree trunks).
    A radius of 0 closes the end in a point; other ends get a flat cap unless caps is False
    (a profile that comes back to its start makes a ring)."""
    bm = bmesh.new()
    _lathe_into(bm, profile, segments, axis, caps=caps)
    bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-6)
    return _object(name, bm, mat, parent, origin, smooth_angle)


def add_lathe(obj, profile, segments, axis, mat):
    """Adds a solid of revolution with its own material to an existing object's mesh."""
    _append(obj, _lathe_bm(profile, segments, axis), mat)


def mirror_x(obj):
    """Mirrors an object's mesh across the game's x = 0 plane and merges the seam (model one
    side, get both)."""
    mod = obj.modifiers.new("Mirror", "MIRROR")
    mod.use_axis[0] = True
    mod.use_clip = True
    mod.use_mirror_merge = True
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.modifier_apply(modifier=mod.name)
    obj.select_set(False)
    return obj


def paint(obj, color):
    """Sets a vertex colour on every corner of the mesh (exported as COLOR_0, multiplied with
    the material's base colour): cheap variation without extra materials."""
    mesh = obj.data
    attr = mesh.color_attributes.get("Col") or mesh.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
    for item in attr.data:
        item.color = (color[0], color[1], color[2], 1.0)
    return obj


def empty(name, parent=None, origin=(0, 0, 0)):
    """A node without a mesh (a pivot the game's components turn)."""
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = B(*origin)
    if parent is not None:
        obj.parent = parent
    return obj


def triangle_count():
    total = 0
    for obj in bpy.context.scene.objects:
        if obj.type == "MESH":
            total += sum(len(p.vertices) - 2 for p in obj.data.polygons)
    return total


def output_path(default_name):
    """The .glb path after `--` on Blender's command line, or assets/models/<name>.glb."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if argv:
        return os.path.abspath(argv[0])
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "assets", "models", default_name + ".glb")


def export(name, parts, triangle_budget, animations=False):
    """Writes the model as binary glTF and, next to its script, <name>.parts.json: the node
    names templates refer to and the triangle budget, both checked by the model tests."""
    used = triangle_count()
    if used > triangle_budget:
        raise SystemExit(f"{name}: {used} triangles, over the budget of {triangle_budget}")
    names = {obj.name for obj in bpy.context.scene.objects}
    for obj in bpy.context.scene.objects:
        if obj.type == "ARMATURE":
            names |= {bone.name for bone in obj.data.bones}
    missing = [p for p in parts if p not in names]
    if missing:
        raise SystemExit(f"{name}: declared parts not built: {missing}")
    path = output_path(name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True,
                              export_apply=True, export_colors=True, export_normals=True,
                              export_texcoords=True, export_materials="EXPORT",
                              export_animations=animations, export_skins=animations, export_extras=True,
                              export_nla_strips=True, export_cameras=False, export_lights=False)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, name + ".parts.json"), "w") as f:
        json.dump({"model": name, "parts": parts, "triangleBudget": triangle_budget}, f, indent=4)
        f.write("\n")
    print(f"{name}: {used} triangles (budget {triangle_budget}) -> {path}")


class Builder:
    """One mesh built from many coloured pieces, drawn with one material: the pieces carry
    their colours as vertex colours (a palette without a texture), so a kit piece with
    asphalt, paint and kerb stone is a single draw."""

    def __init__(self):
        self.bm = bmesh.new()
        # Per-vertex colours (pieces share no vertices): Blender 3.4's glTF exporter scrambles
        # per-corner float colours.
        self.col = self.bm.verts.layers.float_color.new("Col")

    def _colour(self, verts, color):
        for v in verts:
            v[self.col] = (color[0], color[1], color[2], 1.0)

    def box(self, size, center, color, bevel=0.0, segments=1):
        """A box of size (x, y, z) centred at `center`, edges bevelled by `bevel` metres."""
        made = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        for v in made:
            p = v.co.copy()
            v.co = B(p.x * size[0] + center[0], p.y * size[1] + center[1], p.z * size[2] + center[2])
        verts = set(made)
        bmesh.ops.recalc_face_normals(self.bm, faces=list({f for v in made for f in v.link_faces}))
        if bevel > 0:
            edges = list({e for v in made for e in v.link_edges})
            res = bmesh.ops.bevel(self.bm, geom=edges + list(made), offset=bevel, segments=segments,
                                  profile=0.5, affect="EDGES", clamp_overlap=True)
            verts = set(res["verts"]) | {v for v in made if v.is_valid}
            verts |= {v for f in res["faces"] for v in f.verts}
        self._colour([v for v in verts if v.is_valid], color)

    def panel(self, center, size, facing, color):
        """A single flat rectangle (2 triangles) of size (width, height) facing one of
        "+x", "-x", "+y", "+z", "-z": road markings, windows and doors on a wall, where a
        box's hidden sides would only cost triangles."""
        w, h = size[0] / 2, size[1] / 2
        cx, cy, cz = center
        axis, sign = facing[1], (1 if facing[0] == "+" else -1)
        if axis == "x":
            corners = [(cx, cy - h, cz - w), (cx, cy - h, cz + w), (cx, cy + h, cz + w), (cx, cy + h, cz - w)]
            want = (sign, 0, 0)
        elif axis == "y":
            corners = [(cx - w, cy, cz - h), (cx + w, cy, cz - h), (cx + w, cy, cz + h), (cx - w, cy, cz + h)]
            want = (0, sign, 0)
        else:
            corners = [(cx - w, cy - h, cz), (cx + w, cy - h, cz), (cx + w, cy + h, cz), (cx - w, cy + h, cz)]
            want = (0, 0, sign)
        verts = [self.bm.verts.new(B(*c)) for c in corners]
        face = self.bm.faces.new(verts)
        face.normal_update()
        if face.normal.dot(B(*want)) < 0:
            face.normal_flip()
        self._colour(verts, color)

    def lathe(self, profile, segments, color, center=(0, 0, 0), axis="y", caps=True):
        """A solid of revolution about an axis through `center` (see lathe())."""
        made = _lathe_into(self.bm, profile, segments, axis, center, caps)
        bmesh.ops.recalc_face_normals(self.bm, faces=list({f for v in made for f in v.link_faces}))
        self._colour(made, color)

    def build(self, name, mat, origin=(0, 0, 0), parent=None, smooth_angle=None):
        return _object(name, self.bm, mat, parent, origin, smooth_angle, recalc=False)


def vertex_colour_material(name="Kit", roughness=0.8, double_sided=True):
    """White base colour: the vertex colours show as they are."""
    return material(name, (1.0, 1.0, 1.0), roughness=roughness, double_sided=double_sided)


def _prism(bm_profile, width):
    """A side outline [(z, y), ...] extruded across x over `width`, as a new bmesh."""
    bm = bmesh.new()
    half = width / 2
    left = [bm.verts.new(B(-half, y, z)) for z, y in bm_profile]
    right = [bm.verts.new(B(half, y, z)) for z, y in bm_profile]
    bm.faces.new(left)
    bm.faces.new(list(reversed(right)))
    n = len(bm_profile)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((left[i], left[j], right[j], right[i]))
    return bm


def car(paint_color, lower, cabin, width=1.8, roof=None, pillars=(), wheel_x=0.8, wheel_y=0.34,
        wheel_z=(1.35, -1.35), tyre_radius=0.34, length=4.3, lamp_y=(0.70, 0.74), paint_name="Paint"):
    """A road car in the game's style: a bevelled lower body from a side outline `lower`,
    a glass greenhouse from `cabin` (both [(z, y), ...]), a painted roof plate
    `roof` = (z_front, z_back, y), pillars at the given z, bumpers, lamps (emissive), and the
    wheels WheelFL, WheelFR, WheelRL, WheelRR with their origins on the axles. Returns the
    Body object."""
    paint = material(paint_name, paint_color, roughness=0.35)
    glass = material("Glass", (0.12, 0.16, 0.22), roughness=0.1)
    trim = material("Trim", (0.06, 0.06, 0.07), roughness=0.8)
    head = material("HeadLight", (1.0, 0.97, 0.85), emissive=(1.0, 0.95, 0.8))
    tail = material("TailLight", (0.8, 0.05, 0.04), emissive=(0.9, 0.05, 0.03))
    rubber = material("Tyre", (0.07, 0.07, 0.07), roughness=0.9)
    rim = material("Rim", (0.7, 0.72, 0.75), roughness=0.3, metallic=0.6)
    front, back = length / 2, -length / 2

    body = extrude_profile("Body", lower, width, mat=paint, bevel=0.07, segments=2)
    half = (width - 0.22) / 2
    bm = _prism(cabin, width - 0.22)
    _bevel(bm, 0.05, 1)
    _append(body, bm, glass)
    if roof is not None:
        zf, zb, y = roof
        add_box(body, (width - 0.16, 0.05, zf - zb), (0, y, (zf + zb) / 2), paint, bevel=0.02)
    for z in pillars:
        for x in (-half, half):
            add_box(body, (0.05, 0.46, 0.10), (x, 1.13, z), paint)
    for x in (-half * 1.1, half * 1.1):
        add_box(body, (0.04, 0.06, length * 0.74), (x, 0.62, 0.05), trim)  # rubbing strips
    add_box(body, (width + 0.02, 0.16, 0.14), (0, 0.38, front - 0.02), trim, bevel=0.03)
    add_box(body, (width + 0.02, 0.16, 0.14), (0, 0.38, back + 0.02), trim, bevel=0.03)
    add_box(body, (0.80, 0.08, 0.05), (0, 0.50, front + 0.01), trim)  # air intake
    add_box(body, (0.50, 0.11, 0.03), (0, 0.50, back - 0.04), rim)  # number plate
    for x in (-width * 0.345, width * 0.345):
        add_box(body, (0.38, 0.11, 0.06), (x, lamp_y[0], front - 0.04), head, bevel=0.02)
        add_box(body, (0.30, 0.12, 0.05), (x, lamp_y[1], back), tail, bevel=0.015)

    tyre = [(0.0, -0.10), (tyre_radius - 0.10, -0.12), (tyre_radius - 0.03, -0.12), (tyre_radius, -0.08),
            (tyre_radius, 0.08), (tyre_radius - 0.03, 0.12), (tyre_radius - 0.10, 0.12), (0.0, 0.10)]
    disc = [(0.0, 0.125), (tyre_radius - 0.13, 0.125), (tyre_radius - 0.11, 0.11)]
    zf, zr = wheel_z
    for name, x, z in (("WheelFL", -wheel_x, zf), ("WheelFR", wheel_x, zf),
                       ("WheelRL", -wheel_x, zr), ("WheelRR", wheel_x, zr)):
        side = 1 if x > 0 else -1
        wheel = lathe(name, [(r, a * side) for r, a in tyre], 16, axis="x", mat=rubber,
                      origin=(x, wheel_y, z), smooth_angle=50)
        add_lathe(wheel, [(r, a * side) for r, a in disc], 16, "x", rim)
    return body


CAR_PARTS = ["Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"]


def truck(paint_color, beacon_color=(1.0, 0.55, 0.05), rear_wheel_z=-1.55, deck_length=3.3,
          deck_color=None):
    """A cab-forward work truck, 6.4 m long and 2.2 m wide: the cab (painted lower part,
    glass upper part, roof), chassis rails, a rear deck, bumpers, lamps, a roof Beacon and
    the wheels WheelFL, WheelFR, WheelRL, WheelRR. Returns (Body, materials dict) for the
    equipment the truck's own script adds on the deck."""
    m = {
        "paint": material("Paint", paint_color, roughness=0.4),
        "deck": material("Deck", deck_color or paint_color, roughness=0.5),
        "glass": material("Glass", (0.12, 0.16, 0.22), roughness=0.1),
        "trim": material("Trim", (0.10, 0.10, 0.11), roughness=0.8),
        "steel": material("Steel", (0.55, 0.57, 0.60), roughness=0.35, metallic=0.5),
        "head": material("HeadLight", (1.0, 0.97, 0.85), emissive=(1.0, 0.95, 0.8)),
        "tail": material("TailLight", (0.8, 0.05, 0.04), emissive=(0.9, 0.05, 0.03)),
        "beacon": material("BeaconLamp", beacon_color, emissive=beacon_color),
    }
    rubber = material("Tyre", (0.07, 0.07, 0.07), roughness=0.9)
    rim = material("Rim", (0.75, 0.75, 0.78), roughness=0.3, metallic=0.6)
    width = 2.2
    cab = [(1.30, 0.95), (3.15, 0.95), (3.20, 1.60), (3.05, 1.80), (1.30, 1.80)]
    body = extrude_profile("Body", cab, width, mat=m["paint"], bevel=0.06, segments=2)
    upper = _prism([(3.00, 1.80), (2.70, 2.55), (1.40, 2.60), (1.40, 1.80)], width - 0.2)
    _bevel(upper, 0.05, 1)
    _append(body, upper, m["glass"])
    add_box(body, (width - 0.1, 0.08, 1.45), (0, 2.62, 2.05), m["paint"], bevel=0.03)  # roof
    for x in (-(width - 0.2) / 2, (width - 0.2) / 2):
        add_box(body, (0.08, 0.7, 0.12), (x, 2.2, 2.0), m["paint"])  # door pillars
    add_box(body, (1.1, 0.32, 6.2), (0, 0.78, 0.0), m["trim"])  # chassis rails
    add_box(body, (width, 0.22, deck_length), (0, 1.05, 1.25 - deck_length / 2 - 0.05), m["deck"], bevel=0.03)
    add_box(body, (width + 0.04, 0.22, 0.18), (0, 0.62, 3.2), m["trim"], bevel=0.03)  # bumpers
    add_box(body, (width + 0.04, 0.22, 0.18), (0, 0.72, -3.05), m["trim"], bevel=0.03)
    add_box(body, (1.0, 0.28, 0.05), (0, 1.25, 3.2), m["trim"])  # grille
    for x in (-0.78, 0.78):
        add_box(body, (0.36, 0.18, 0.06), (x, 1.05, 3.18), m["head"], bevel=0.02)
        add_box(body, (0.28, 0.14, 0.05), (x, 0.95, -2.93), m["tail"], bevel=0.015)
    box("Beacon", (0.5, 0.14, 0.2), center=(0, 0.07, 0), bevel=0.03, mat=m["beacon"], parent=body,
        origin=(0, 2.66, 2.1))
    r = 0.46
    tyre = [(0.0, -0.13), (r - 0.14, -0.15), (r - 0.04, -0.15), (r, -0.10), (r, 0.10), (r - 0.04, 0.15),
            (r - 0.14, 0.15), (0.0, 0.13)]
    disc = [(0.0, 0.155), (r - 0.17, 0.155), (r - 0.15, 0.14)]
    for name, x, z in (("WheelFL", -0.95, 2.25), ("WheelFR", 0.95, 2.25),
                       ("WheelRL", -0.95, rear_wheel_z), ("WheelRR", 0.95, rear_wheel_z)):
        side = 1 if x > 0 else -1
        wheel = lathe(name, [(rr, a * side) for rr, a in tyre], 16, axis="x", mat=rubber,
                      origin=(x, r, z), smooth_angle=50)
        add_lathe(wheel, [(rr, a * side) for rr, a in disc], 16, "x", rim)
    return body, m


TRUCK_PARTS = ["Body", "Beacon", "WheelFL", "WheelFR", "WheelRL", "WheelRR"]


def armature(name, bones):
    """An armature from bones [(name, parent or None, head, tail), ...] in game space; returns
    the armature object (in pose mode off)."""
    data = bpy.data.armatures.new(name)
    rig = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    made = {}
    for bone, parent, head, tail in bones:
        eb = data.edit_bones.new(bone)
        eb.head = B(*head)
        eb.tail = B(*tail)
        if parent:
            eb.parent = made[parent]
        made[bone] = eb
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def skin_rigidly(obj, rig, groups):
    """Binds a mesh to an armature, each vertex wholly to one bone: groups maps bone name ->
    list of vertex indices."""
    for bone, indices in groups.items():
        vg = obj.vertex_groups.new(name=bone)
        vg.add(indices, 1.0, "REPLACE")
    obj.parent = rig
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = rig


def clip(rig, name, length, keys):
    """An animation clip pushed onto its own NLA track (exported as a glTF animation named
    `name`). keys: {bone: [(frame, (x, y, z) Euler degrees in the bone's own axes), ...]}."""
    action = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = action
    for bone, frames in keys.items():
        pb = rig.pose.bones[bone]
        pb.rotation_mode = "XYZ"
        for frame, euler in frames:
            pb.rotation_euler = [math.radians(a) for a in euler]
            pb.keyframe_insert("rotation_euler", frame=frame, group=bone)
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    rig.animation_data.action = None
    for pb in rig.pose.bones:
        pb.rotation_euler = (0, 0, 0)
    bpy.context.scene.frame_end = max(bpy.context.scene.frame_end, int(length))
