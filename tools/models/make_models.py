"""Builds the game's models and writes them as glTF binaries (.glb) into content/models.

Run it with Blender in background mode when the art changes (the .glb files are kept in the tree, so a
build never needs Blender):

    blender -b --factory-startup --python tools/models/make_models.py [-- --only zombie,pistol]
                                                                      [--preview FOLDER]

The art direction: low-poly and blocky, flat colours, shapes that read at phone size in the dark.
Everything is built from boxes (and a few prisms) in the game's own axes: x to the right, y up, z
forward, in metres. Skinned models bind every box to one bone with full weight, so the limbs stay rigid
blocks; their clips are named after the animation-controller states they show.
"""

import math
import os
import sys

import bmesh
import bpy
import mathutils

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "models")
FPS = 24


# ---- scene helpers -----------------------------------------------------------------------------------


def clear_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for coll in (bpy.data.meshes, bpy.data.armatures, bpy.data.actions, bpy.data.materials):
        for block in list(coll):
            coll.remove(block)


def to_blender(p):
    """Game axes (x right, y up, z forward; glTF mirrored in x) to Blender's (z up, facing -y)."""
    x, y, z = p
    return (-x, -z, y)


_materials = {}


class Glowing(tuple):
    """A colour that shines by itself in the game: no light needed, little fog (eyes in the dark)."""


def material(rgb):
    """A flat colour, glowing when it is Glowing."""
    glow = isinstance(rgb, Glowing)
    key = tuple(round(c, 3) for c in rgb) + (glow,)
    mat = _materials.get(key)
    if mat and mat.name in bpy.data.materials:
        return mat
    mat = bpy.data.materials.new("c%02x%02x%02x%s" % (tuple(int(c * 255) for c in key[:3]) + ("g" if glow else "",)))
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*key[:3], 1.0)
    bsdf.inputs["Roughness"].default_value = 0.9
    if glow:
        bsdf.inputs["Emission"].default_value = (*key[:3], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    mat.diffuse_color = (*key[:3], 1.0)  # what previews show
    _materials[key] = mat
    return mat


def box(name, center, size, rgb, bone=None, rot=(0, 0, 0)):
    """A box in game axes: `center` and `size` in metres, `rot` in degrees about x, y, z (game axes)."""
    hx, hy, hz = (s / 2 for s in size)
    corners = [(sx * hx, sy * hy, sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    rx, ry, rz = (math.radians(a) for a in rot)

    def turn(p):
        x, y, z = p
        y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
        x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
        x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
        return (x + center[0], y + center[1], z + center[2])

    verts = [to_blender(turn(c)) for c in corners]
    # Corner index = 4*sx + 2*sy + sz (0 = minus).
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    return solid(name, verts, faces, rgb, bone)


def solid(name, verts, faces, rgb, bone):
    """A closed mesh object in one colour, its faces turned outwards, all of it on `bone` if given."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    bm = bmesh.new()
    bm.from_mesh(mesh)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    mesh.materials.append(material(rgb))
    if bone:
        group = obj.vertex_groups.new(name=bone)
        group.add(list(range(len(verts))), 1.0, "REPLACE")
    return obj


def cylinder(name, center, radius, length, rgb, axis="z", sides=8, bone=None):
    """A prism of `sides` faces along a game axis, for barrels, wheels and rotors."""
    verts = []
    for end in (-0.5, 0.5):
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5) / sides
            u, v, w = radius * math.cos(a), radius * math.sin(a), end * length
            p = {"x": (w, u, v), "y": (u, w, v), "z": (u, v, w)}[axis]
            verts.append(to_blender((p[0] + center[0], p[1] + center[1], p[2] + center[2])))
    faces = [tuple(range(sides)), tuple(range(sides, 2 * sides))]
    faces += [(i, (i + 1) % sides, sides + (i + 1) % sides, sides + i) for i in range(sides)]
    return solid(name, verts, faces, rgb, bone)


def join(objects, name):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.object.join()
    joined = bpy.context.view_layer.objects.active
    joined.name = name
    joined.data.name = name
    return joined


def export(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_animations=True,
        export_nla_strips=True,
        export_force_sampling=True,
        export_def_bones=False,
        export_colors=False,
        export_texcoords=False,
        export_tangents=False,
        export_normals=True,
        export_yup=True,
        export_apply=False,
        export_cameras=False,
        export_lights=False,
        export_extras=False,
    )
    print("wrote", os.path.relpath(path))


# ---- skinned figures ---------------------------------------------------------------------------------

# Bones in game axes (head, tail, parent). The origin is the middle of the figure: the hips, 0.9 m above
# the feet, so a figure 1.8 m tall stands from y = -0.9 to 0.9.
BONES = [
    ("hips", (0, 0, 0), (0, 0.15, 0), None),
    ("spine", (0, 0.1, 0), (0, 0.55, 0), "hips"),
    ("head", (0, 0.6, 0), (0, 0.85, 0), "spine"),
    ("arm.L", (-0.27, 0.5, 0), (-0.27, 0.47, 0.3), "spine"),
    ("forearm.L", (-0.27, 0.47, 0.3), (-0.27, 0.44, 0.58), "arm.L"),
    ("arm.R", (0.27, 0.5, 0), (0.27, 0.47, 0.3), "spine"),
    ("forearm.R", (0.27, 0.47, 0.3), (0.27, 0.44, 0.58), "arm.R"),
    ("thigh.L", (-0.11, 0, 0), (-0.11, -0.45, 0), "hips"),
    ("shin.L", (-0.11, -0.45, 0), (-0.11, -0.88, 0), "thigh.L"),
    ("thigh.R", (0.11, 0, 0), (0.11, -0.45, 0), "hips"),
    ("shin.R", (0.11, -0.45, 0), (0.11, -0.88, 0), "thigh.R"),
]


def armature(name, bones=BONES):
    data = bpy.data.armatures.new(name)
    arm = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, head, tail, parent in bones:
        eb = data.edit_bones.new(bone)
        eb.head = to_blender(head)
        eb.tail = to_blender(tail)
        eb.roll = 0
        if parent:
            eb.parent = data.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def zombie_parts(c, bulk=1.0):
    """The boxes of a zombie, each on its bone. `c` holds the colours: skin, shirt, trousers, shoes,
    blood, eyes, mouth. `bulk` widens the trunk and limbs (the boss)."""
    b = bulk
    parts = [
        # Trunk: hips in trousers, a torn shirt with skin showing through the rips.
        box("pelvis", (0, 0.02, 0), (0.36 * b, 0.2, 0.22 * b), c["trousers"], "hips"),
        box("torso", (0, 0.33, 0.02), (0.46 * b, 0.46, 0.26 * b), c["shirt"], "spine"),
        box("rip1", (-0.1 * b, 0.38, 0.02 + 0.135 * b), (0.12, 0.14, 0.01), c["skin"], "spine"),
        box("rip2", (0.12 * b, 0.2, 0.02 + 0.135 * b), (0.1, 0.08, 0.01), c["skin"], "spine"),
        box("stain", (0.05 * b, 0.45, 0.02 + 0.135 * b), (0.16, 0.1, 0.01), c["blood"], "spine"),
        box("rip3", (0.16 * b, 0.3, 0.02 - 0.135 * b), (0.1, 0.16, 0.01), c["skin"], "spine"),
        # Head leaning forward, glowing eyes, a dark open jaw.
        box("neck", (0, 0.6, 0.03), (0.12, 0.08, 0.12), c["skin"], "head"),
        box("head", (0, 0.74, 0.05), (0.27, 0.28, 0.27), c["skin"], "head"),
        box("hair", (0, 0.885, 0.03), (0.28, 0.03, 0.27), c["hair"], "head"),
        box("eyeL", (-0.065, 0.77, 0.185), (0.06, 0.04, 0.012), c["eyes"], "head"),
        box("eyeR", (0.065, 0.77, 0.185), (0.06, 0.04, 0.012), c["eyes"], "head"),
        box("mouth", (0, 0.66, 0.185), (0.14, 0.05, 0.012), c["mouth"], "head"),
    ]
    for side, sx in (("L", -1), ("R", 1)):
        x = sx * 0.27 * b
        parts += [
            # Arms held forward: a ragged sleeve, then bare forearms and hands.
            box("sleeve" + side, (x, 0.48, 0.13), (0.14 * b, 0.14 * b, 0.3), c["shirt"], "arm." + side),
            box("forearm" + side, (x, 0.455, 0.42), (0.11 * b, 0.11 * b, 0.28), c["skin"], "forearm." + side),
            box("hand" + side, (x, 0.44, 0.6), (0.1 * b, 0.06, 0.1), c["dark_skin"], "forearm." + side),
            # Legs: trousers torn at one shin, shoes.
            box("thigh" + side, (sx * 0.11, -0.22, 0), (0.16 * b, 0.46, 0.18 * b), c["trousers"], "thigh." + side),
            box(
                "shin" + side,
                (sx * 0.11, -0.63, 0),
                (0.14 * b, 0.4, 0.15 * b),
                c["skin"] if side == "L" else c["trousers"],
                "shin." + side,
            ),
            box("shoe" + side, (sx * 0.11, -0.86, 0.04), (0.15 * b, 0.08, 0.26), c["shoes"], "shin." + side),
        ]
    return parts


def pose_keys(arm, action_name, length, keys, loop):
    """Keys a clip: `keys` maps a bone to [(time in seconds, (rx, ry, rz) degrees[, (dx, dy, dz) m])].
    Rotations are about the bone's own axes (x bends it, for the limbs forwards or backwards); offsets
    are in game axes. A looping clip's last key is its first again."""
    action = bpy.data.actions.new(action_name)
    arm.animation_data_create()
    arm.animation_data.action = action
    for pb in arm.pose.bones:
        pb.rotation_mode = "XYZ"
    for bone, frames in keys.items():
        pb = arm.pose.bones[bone]
        frames = list(frames)
        if loop and frames[-1][0] < length:
            frames.append((length,) + tuple(frames[0][1:]))
        for frame in frames:
            t, rot = frame[0], frame[1]
            pb.rotation_euler = tuple(math.radians(a) for a in rot)
            pb.keyframe_insert("rotation_euler", frame=1 + t * FPS)
            if len(frame) > 2:
                dx, dy, dz = frame[2]
                # A bone's location is in its own axes; the hips stand upright, so y is up and z back.
                pb.location = (-dx, dy, -dz)
                pb.keyframe_insert("location", frame=1 + t * FPS)
    arm.animation_data.action = None
    track = arm.animation_data.nla_tracks.new()
    track.name = action_name
    strip = track.strips.new(action_name, 1, action)
    strip.action_frame_end = 1 + length * FPS
    for pb in arm.pose.bones:
        pb.rotation_euler = (0, 0, 0)
        pb.location = (0, 0, 0)


def swing(period, amp, phase=0.0, base=0.0, steps=8):
    """Keys of a sine swing: base + amp * sin(2 pi (t / period + phase))."""
    return [
        (period * i / steps, base + amp * math.sin(2 * math.pi * (i / steps + phase))) for i in range(steps)
    ]


def gait(period, leg, arm, lean, bob):
    """A shambling run: legs and shins swing, arms sway while held forward, the trunk leans and bobs."""
    keys = {}
    for side, phase in (("L", 0.0), ("R", 0.5)):
        keys["thigh." + side] = [(t, (-a, 0, 0)) for t, a in swing(period, leg, phase)]
        keys["shin." + side] = [(t, (max(0.0, a), 0, 0)) for t, a in swing(period, leg * 1.2, phase + 0.25)]
        keys["arm." + side] = [(t, (a - 10, 0, 0)) for t, a in swing(period, arm, phase + 0.5)]
        keys["forearm." + side] = [(t, (a * 0.5, 0, 0)) for t, a in swing(period, arm, phase + 0.5)]
    keys["spine"] = [(t, (lean + a, 0, 0)) for t, a in swing(period / 2, bob * 4)]
    keys["head"] = [(t, (-lean * 0.5 + a, 0, 0)) for t, a in swing(period / 2, bob * 6, 0.25)]
    keys["hips"] = [(t, (0, a * 3, 0)) for t, a in swing(period, bob * 2)]
    return keys


def zombie_clips(arm):
    """Clips named after the zombie controllers' states: ZombieAnim, ZombieAnimAgent, ZombieAnimRunner."""
    pose_keys(arm, "Run", 1.0, gait(1.0, 32, 8, 18, 1.0), True)
    pose_keys(arm, "FastRun", 0.6, gait(0.6, 45, 12, 28, 1.5), True)
    pose_keys(arm, "Walk", 1.0, gait(1.0, 20, 5, 12, 0.6), True)
    idle = {
        "spine": [(0, (12, 0, 0)), (1.0, (16, 0, 4)), (2.0, (12, 0, 0))],
        "head": [(0, (0, 0, 8)), (0.7, (10, 10, -6)), (1.4, (4, -8, 10))],
        "arm.L": [(0, (35, 0, 0)), (1.0, (28, 0, 0))],
        "arm.R": [(0, (30, 0, 0)), (1.0, (38, 0, 0))],
        "forearm.L": [(0, (10, 0, 0)), (1.0, (20, 0, 0))],
        "forearm.R": [(0, (20, 0, 0)), (1.0, (12, 0, 0))],
    }
    pose_keys(arm, "Idle", 2.0, idle, True)
    pose_keys(arm, "Idle Active", 2.0, idle, True)
    # The hit reaction: thrown back with the head up, arms flung apart, then forward again.
    scream = {
        "spine": [(0, (0, 0, 0)), (0.12, (-22, 0, 0)), (0.5, (8, 0, 0))],
        "head": [(0, (0, 0, 0)), (0.12, (-35, 0, 0)), (0.5, (0, 0, 0))],
        "arm.L": [(0, (0, 0, 0)), (0.12, (-25, 0, -45)), (0.5, (0, 0, 0))],
        "arm.R": [(0, (0, 0, 0)), (0.12, (-25, 0, 45)), (0.5, (0, 0, 0))],
        "forearm.L": [(0, (0, 0, 0)), (0.12, (-20, 0, 0)), (0.5, (0, 0, 0))],
        "forearm.R": [(0, (0, 0, 0)), (0.12, (-20, 0, 0)), (0.5, (0, 0, 0))],
    }
    pose_keys(arm, "Scream", 0.5, scream, False)
    pose_keys(arm, "Hit", 0.5, scream, False)
    # Attacks: both arms raised and brought down clawing; the second alternates the arms.
    attack = {
        "arm.L": [(0, (-10, 0, 0)), (0.4, (-70, 0, 0)), (0.7, (30, 0, 0)), (1.2, (-10, 0, 0))],
        "arm.R": [(0, (-10, 0, 0)), (0.4, (-70, 0, 0)), (0.7, (30, 0, 0)), (1.2, (-10, 0, 0))],
        "forearm.L": [(0, (0, 0, 0)), (0.4, (-30, 0, 0)), (0.7, (25, 0, 0)), (1.2, (0, 0, 0))],
        "forearm.R": [(0, (0, 0, 0)), (0.4, (-30, 0, 0)), (0.7, (25, 0, 0)), (1.2, (0, 0, 0))],
        "spine": [(0, (10, 0, 0)), (0.4, (-8, 0, 0)), (0.7, (28, 0, 0)), (1.2, (10, 0, 0))],
        "head": [(0, (0, 0, 0)), (0.4, (-15, 0, 0)), (0.7, (10, 0, 0)), (1.2, (0, 0, 0))],
    }
    pose_keys(arm, "Attack", 1.2, attack, True)
    attack2 = {
        "arm.L": [(0, (-60, 0, 0)), (0.5, (25, 0, 0)), (1.0, (-60, 0, 0))],
        "arm.R": [(0, (25, 0, 0)), (0.5, (-60, 0, 0)), (1.0, (25, 0, 0))],
        "forearm.L": [(0, (-20, 0, 0)), (0.5, (20, 0, 0)), (1.0, (-20, 0, 0))],
        "forearm.R": [(0, (20, 0, 0)), (0.5, (-20, 0, 0)), (1.0, (20, 0, 0))],
        "spine": [(0, (12, 10, 0)), (0.5, (12, -10, 0)), (1.0, (12, 10, 0))],
    }
    pose_keys(arm, "Attack2", 1.0, attack2, True)
    # Entry: clawing up out of the ground (the controller's clip raises the body) and standing up.
    entry = {
        "arm.L": [(0, (-80, 0, 0)), (1.0, (-40, 0, 0)), (2.0, (-80, 0, 0)), (3.0, (-30, 0, 0)), (4.0, (0, 0, 0))],
        "arm.R": [(0, (-40, 0, 0)), (1.0, (-80, 0, 0)), (2.0, (-40, 0, 0)), (3.0, (-80, 0, 0)), (4.0, (0, 0, 0))],
        "spine": [(0, (30, 0, 0)), (2.0, (25, 0, 0)), (3.5, (10, 0, 0)), (4.0, (0, 0, 0))],
        "head": [(0, (-20, 0, 0)), (2.0, (-10, 0, 0)), (4.0, (0, 0, 0))],
    }
    pose_keys(arm, "Entry", 4.0, entry, False)
    # Jumps: crouch, spring with the arms up, legs tucked in the air, land.
    def jump(length):
        t = length
        return {
            "thigh.L": [(0, (-50, 0, 0)), (0.25 * t, (10, 0, 0)), (0.5 * t, (-70, 0, 0)), (t, (0, 0, 0))],
            "thigh.R": [(0, (-50, 0, 0)), (0.25 * t, (10, 0, 0)), (0.5 * t, (-70, 0, 0)), (t, (0, 0, 0))],
            "shin.L": [(0, (80, 0, 0)), (0.25 * t, (5, 0, 0)), (0.5 * t, (90, 0, 0)), (t, (0, 0, 0))],
            "shin.R": [(0, (80, 0, 0)), (0.25 * t, (5, 0, 0)), (0.5 * t, (90, 0, 0)), (t, (0, 0, 0))],
            "arm.L": [(0, (30, 0, 0)), (0.25 * t, (-90, 0, 0)), (0.75 * t, (-60, 0, 0)), (t, (0, 0, 0))],
            "arm.R": [(0, (30, 0, 0)), (0.25 * t, (-90, 0, 0)), (0.75 * t, (-60, 0, 0)), (t, (0, 0, 0))],
            "spine": [(0, (30, 0, 0)), (0.25 * t, (-10, 0, 0)), (0.5 * t, (20, 0, 0)), (t, (5, 0, 0))],
        }

    pose_keys(arm, "Jump", 2.0, jump(2.0), False)
    pose_keys(arm, "SuperJump", 1.5, jump(1.5), False)
    # Electrocuted: the whole body shakes, arms out.
    electro = {
        "spine": [(i * 0.1, ((-12 if i % 2 else 6), (5 if i % 3 else -5), 0)) for i in range(21)],
        "head": [(i * 0.1, ((15 if i % 2 else -15), 0, (10 if i % 2 else -10))) for i in range(21)],
        "arm.L": [(i * 0.1, ((-50 if i % 2 else -20), 25, 0)) for i in range(21)],
        "arm.R": [(i * 0.1, ((-20 if i % 2 else -50), -25, 0)) for i in range(21)],
    }
    pose_keys(arm, "Electro", 2.0, electro, False)
    # The player is dead: the zombie crouches over the body and feeds.
    feed = {
        "hips": [(0, (0, 0, 0), (0, -0.45, 0))],
        "thigh.L": [(0, (-95, 0, 0))],
        "thigh.R": [(0, (-60, 0, 0))],
        "shin.L": [(0, (130, 0, 0))],
        "shin.R": [(0, (100, 0, 0))],
        "spine": [(0, (45, 0, 0)), (0.5, (60, 0, 0)), (1.0, (45, 0, 0)), (1.5, (60, 0, 0))],
        "head": [(0, (10, 0, 0)), (0.5, (30, 0, 0)), (1.0, (10, 0, 0)), (1.5, (30, 0, 0))],
        "arm.L": [(0, (40, 0, 0)), (0.5, (60, 0, 0)), (1.0, (40, 0, 0))],
        "arm.R": [(0, (60, 0, 0)), (0.5, (40, 0, 0)), (1.0, (60, 0, 0))],
    }
    pose_keys(arm, "PlayerDead", 2.0, feed, True)
    # Death, shown once the controller is switched off: the body topples backwards like a rag doll and
    # lies still, limbs slack. It holds its last pose.
    fall = {
        "hips": [
            (0, (0, 0, 0), (0, 0, 0)),
            (0.25, (-25, 0, 4), (0, -0.2, 0.08)),
            (0.55, (-80, 0, 8), (0, -0.62, 0.35)),
            (0.7, (-92, 0, 9), (0, -0.76, 0.45)),
            (0.85, (-86, 0, 8), (0, -0.72, 0.45)),
            (1.0, (-90, 0, 8), (0, -0.75, 0.46)),
        ],
        "spine": [(0, (0, 0, 0)), (0.4, (25, 0, 0)), (0.7, (-10, 0, 0)), (0.85, (5, 0, 0)), (1.0, (0, 0, 0))],
        "head": [(0, (0, 0, 0)), (0.5, (30, 0, 0)), (0.72, (-25, 20, 0)), (1.0, (-15, 30, 0))],
        "arm.L": [(0, (0, 0, 0)), (0.5, (-70, 30, 0)), (0.75, (-100, 50, 0)), (1.0, (-95, 45, 0))],
        "arm.R": [(0, (0, 0, 0)), (0.5, (-50, -20, 0)), (0.75, (-80, -60, 0)), (1.0, (-75, -55, 0))],
        "forearm.L": [(0, (0, 0, 0)), (0.75, (-20, 0, 0)), (1.0, (-15, 0, 0))],
        "forearm.R": [(0, (0, 0, 0)), (0.75, (30, 0, 0)), (1.0, (25, 0, 0))],
        "thigh.L": [(0, (0, 0, 0)), (0.5, (-45, 0, 0)), (0.75, (-20, 0, 10)), (1.0, (-15, 0, 12))],
        "thigh.R": [(0, (0, 0, 0)), (0.5, (-20, 0, 0)), (0.75, (-35, 0, -8)), (1.0, (-30, 0, -10))],
        "shin.L": [(0, (0, 0, 0)), (0.5, (40, 0, 0)), (1.0, (10, 0, 0))],
        "shin.R": [(0, (0, 0, 0)), (0.5, (20, 0, 0)), (1.0, (35, 0, 0))],
    }
    pose_keys(arm, "Fall", 1.0, fall, False)


def skinned(name, parts, bones=BONES, clips=zombie_clips):
    arm = armature(name, bones)
    # The mesh stays a root of the scene (a skinned mesh ignores its parents' transforms anyway).
    body = join(parts, name + "Mesh")
    mod = body.modifiers.new("Armature", "ARMATURE")
    mod.object = arm
    clips(arm)
    return arm


# Colours a little lighter than life: the figures are mostly seen by moonlight.
ZOMBIES = {
    # Grey-green skin, a torn olive shirt and faded jeans.
    "zombie": dict(
        skin=(0.546, 0.715, 0.468),
        dark_skin=(0.39, 0.494, 0.338),
        shirt=(0.468, 0.429, 0.26),
        trousers=(0.26, 0.312, 0.468),
        shoes=(0.12, 0.1, 0.09),
        blood=(0.45, 0.04, 0.03),
        eyes=Glowing((1.0, 0.85, 0.2)),
        mouth=(0.12, 0.02, 0.02),
        hair=(0.12, 0.1, 0.08),
    ),
    # The road zombie: a red checked shirt and work trousers, paler skin.
    "road_zombie": dict(
        skin=(0.715, 0.78, 0.624),
        dark_skin=(0.52, 0.572, 0.442),
        shirt=(0.715, 0.156, 0.13),
        trousers=(0.39, 0.338, 0.26),
        shoes=(0.15, 0.12, 0.1),
        blood=(0.35, 0.03, 0.03),
        eyes=Glowing((1.0, 0.9, 0.3)),
        mouth=(0.12, 0.02, 0.02),
        hair=(0.25, 0.2, 0.12),
    ),
    # The boss: a hulk with purple-grey skin, rags and red eyes.
    "boss": dict(
        skin=(0.585, 0.494, 0.65),
        dark_skin=(0.39, 0.325, 0.429),
        shirt=(0.286, 0.26, 0.234),
        trousers=(0.208, 0.195, 0.182),
        shoes=(0.08, 0.07, 0.07),
        blood=(0.5, 0.03, 0.03),
        eyes=Glowing((1.0, 0.15, 0.05)),
        mouth=(0.1, 0.0, 0.0),
        hair=(0.1, 0.08, 0.1),
    ),
}


# ---- guns ----------------------------------------------------------------------------------------------

# Colours of the guns: gunmetal, a darker black, wood, olive drab and a brass accent.
METAL = (0.22, 0.23, 0.25)
BLACK = (0.09, 0.09, 0.1)
WOOD = (0.4, 0.24, 0.12)
OLIVE = (0.3, 0.34, 0.2)
SIGHT = (0.85, 0.55, 0.1)


def gun_parts(kind):
    """The parts of a gun in the gun's own axes: the muzzle forward (z), the grip below the origin. The
    muzzle ends where the gun's template puts its muzzle point; the magazine is a separate model (it moves
    when the gun reloads)."""
    p = []
    if kind == "pistol":  # a compact sidearm; muzzle at z 0.24
        p += [box("slide", (0, 0.02, 0.08), (0.05, 0.05, 0.3), METAL)]
        p += [box("frame", (0, -0.015, 0.06), (0.045, 0.03, 0.24), BLACK)]
        p += [box("grip", (0, -0.09, -0.04), (0.045, 0.14, 0.06), BLACK, rot=(-12, 0, 0))]
        p += [box("guard", (0, -0.045, 0.04), (0.02, 0.035, 0.07), BLACK)]
        p += [box("sight", (0, 0.05, 0.21), (0.01, 0.012, 0.012), SIGHT)]
        p += [cylinder("muzzle", (0, 0.02, 0.23), 0.012, 0.02, BLACK)]
    elif kind == "smg":  # short body, stubby barrel, folded wire stock; muzzle at z 0.40
        p += [box("receiver", (0, 0.01, 0.08), (0.06, 0.07, 0.36), BLACK)]
        p += [box("top", (0, 0.055, 0.08), (0.035, 0.02, 0.28), METAL)]
        p += [cylinder("barrel", (0, 0.02, 0.33), 0.016, 0.14, METAL)]
        p += [box("grip", (0, -0.08, -0.02), (0.045, 0.12, 0.05), BLACK, rot=(-10, 0, 0))]
        p += [box("stock", (0, 0.0, -0.2), (0.02, 0.06, 0.2), METAL)]
        p += [box("sight", (0, 0.075, 0.2), (0.01, 0.02, 0.01), SIGHT)]
    elif kind == "rifle":  # assault rifle: wooden stock and handguard, curved-looking magazine; z 0.56
        p += [box("receiver", (0, 0.01, 0.06), (0.06, 0.08, 0.3), METAL)]
        p += [box("handguard", (0, 0.0, 0.3), (0.065, 0.065, 0.2), WOOD)]
        p += [cylinder("barrel", (0, 0.02, 0.48), 0.012, 0.18, BLACK)]
        p += [box("frontsight", (0, 0.06, 0.5), (0.01, 0.04, 0.01), BLACK)]
        p += [box("stock", (0, -0.02, -0.22), (0.05, 0.09, 0.26), WOOD, rot=(6, 0, 0))]
        p += [box("grip", (0, -0.08, -0.04), (0.045, 0.11, 0.05), BLACK, rot=(-15, 0, 0))]
        p += [box("rear", (0, 0.06, 0.02), (0.03, 0.02, 0.04), BLACK)]
    elif kind == "shotgun":  # long double tube with a wooden pump and stock; muzzle at z 0.64
        p += [box("receiver", (0, 0.0, 0.02), (0.065, 0.08, 0.2), METAL)]
        p += [cylinder("barrel", (0, 0.025, 0.36), 0.02, 0.56, BLACK)]
        p += [cylinder("tube", (0, -0.02, 0.3), 0.018, 0.44, METAL)]
        p += [box("pump", (0, -0.02, 0.34), (0.06, 0.055, 0.16), WOOD)]
        p += [box("stock", (0, -0.035, -0.22), (0.055, 0.1, 0.3), WOOD, rot=(8, 0, 0))]
        p += [box("bead", (0, 0.05, 0.62), (0.01, 0.01, 0.01), SIGHT)]
    elif kind == "sniper":  # long thin barrel, big scope, bipod-less olive stock; muzzle at z 0.80
        p += [box("receiver", (0, 0.0, 0.04), (0.06, 0.07, 0.32), OLIVE)]
        p += [cylinder("barrel", (0, 0.02, 0.5), 0.013, 0.6, BLACK)]
        p += [cylinder("brake", (0, 0.02, 0.78), 0.022, 0.05, BLACK)]
        p += [cylinder("scope", (0, 0.09, 0.05), 0.028, 0.3, BLACK)]
        p += [cylinder("lens", (0, 0.09, 0.2), 0.034, 0.03, BLACK)]
        p += [box("mount", (0, 0.055, 0.05), (0.02, 0.03, 0.1), BLACK)]
        p += [box("stock", (0, -0.03, -0.24), (0.055, 0.11, 0.28), OLIVE, rot=(6, 0, 0))]
        p += [box("grip", (0, -0.08, -0.05), (0.045, 0.1, 0.05), BLACK, rot=(-15, 0, 0))]
    elif kind == "machinegun":  # heavy: thick ventilated barrel shroud, box feed, carry handle; z 0.72
        p += [box("receiver", (0, 0.01, 0.04), (0.09, 0.1, 0.34), METAL)]
        p += [cylinder("shroud", (0, 0.02, 0.36), 0.035, 0.3, BLACK, sides=6)]
        p += [cylinder("barrel", (0, 0.02, 0.615), 0.015, 0.21, BLACK)]
        p += [box("handle", (0, 0.09, 0.1), (0.02, 0.03, 0.16), BLACK)]
        p += [box("stock", (0, -0.01, -0.24), (0.06, 0.1, 0.26), BLACK)]
        p += [box("grip", (0, -0.09, -0.04), (0.05, 0.11, 0.05), BLACK, rot=(-15, 0, 0))]
        p += [box("bipod", (0, -0.06, 0.5), (0.1, 0.015, 0.015), METAL)]
    elif kind == "launcher":  # shoulder tube, olive with a sight box and a grip; muzzle at z 0.80
        p += [cylinder("tube", (0, 0.03, 0.3), 0.06, 1.0, OLIVE)]
        p += [cylinder("front", (0, 0.03, 0.77), 0.07, 0.06, BLACK)]
        p += [cylinder("back", (0, 0.03, -0.18), 0.07, 0.06, BLACK)]
        p += [box("sight", (-0.07, 0.08, 0.2), (0.03, 0.06, 0.08), BLACK)]
        p += [box("grip", (0, -0.06, 0.02), (0.04, 0.1, 0.05), BLACK, rot=(-10, 0, 0))]
        p += [box("grip2", (0, -0.05, 0.3), (0.04, 0.08, 0.04), BLACK)]
        p += [box("band", (0, 0.03, 0.55), (0.13, 0.13, 0.03), SIGHT)]
    return p


def magazine_parts(kind):
    """The magazine of a gun, in the gun's axes: its object sits at the gun's origin, and the reload clips
    move it down and back."""
    if kind == "pistol":  # in the grip, its base showing
        return [box("mag", (0, -0.1, -0.045), (0.036, 0.1, 0.045), BLACK, rot=(-12, 0, 0)),
                box("base", (0, -0.165, -0.06), (0.05, 0.015, 0.06), METAL, rot=(-12, 0, 0))]
    if kind == "smg":  # a long straight stick ahead of the grip
        return [box("mag", (0, -0.11, 0.12), (0.032, 0.16, 0.04), METAL)]
    if kind == "rifle":  # curved-looking: two boxes at an angle
        return [box("mag", (0, -0.09, 0.12), (0.035, 0.1, 0.06), BLACK, rot=(10, 0, 0)),
                box("mag2", (0, -0.17, 0.14), (0.035, 0.08, 0.055), BLACK, rot=(25, 0, 0))]
    if kind == "shotgun":  # shells held in a side saddle
        return [box("shell%d" % i, (-0.04, 0.0, 0.0 + 0.03 * i), (0.015, 0.03, 0.022), (0.75, 0.1, 0.08))
                for i in range(3)]
    if kind == "sniper":  # a short box magazine under the receiver
        return [box("mag", (0, -0.06, 0.08), (0.04, 0.06, 0.09), BLACK)]
    if kind == "machinegun":  # an olive ammunition box
        return [box("mag", (0, -0.09, 0.1), (0.11, 0.1, 0.12), OLIVE),
                box("belt", (0, -0.03, 0.1), (0.03, 0.03, 0.05), SIGHT)]
    # the launcher: the rocket's warhead, poking out of the front of the tube
    return [box("warhead", (0, 0.03, 0.83), (0.08, 0.08, 0.08), OLIVE),
            box("tip", (0, 0.03, 0.885), (0.04, 0.04, 0.04), BLACK)]


GUNS = ["pistol", "smg", "rifle", "shotgun", "sniper", "machinegun", "launcher"]


# ---- props ---------------------------------------------------------------------------------------------


def crate():
    """A wooden crate of side 1 with dark boards and a cross brace, centred on its origin."""
    light, dark = (0.52, 0.36, 0.18), (0.3, 0.19, 0.09)
    p = [box("core", (0, 0, 0), (0.94, 0.94, 0.94), light)]
    for s in (-1, 1):
        for axis in range(3):
            # Frame edges on every face, standing out a little.
            for t in (-1, 1):
                c = [0, 0, 0]
                size = [1.0, 1.0, 1.0]
                c[axis] = s * 0.48
                size[axis] = 0.05
                other = (axis + 1) % 3
                c[other] = t * 0.44
                size[other] = 0.12
                p.append(box("edge", tuple(c), tuple(size), dark))
    for s in (-1, 1):
        p.append(box("brace", (0, 0, s * 0.485), (0.12, 1.15, 0.04), dark, rot=(0, 0, 45)))
        p.append(box("brace", (s * 0.485, 0, 0), (0.04, 1.15, 0.12), dark, rot=(45, 0, 0)))
    return p


def barrel():
    """An oil drum 1 wide and 2 tall around its origin: red, with ribs and a hazard band."""
    red, rib, band = (0.62, 0.1, 0.06), (0.35, 0.06, 0.04), (0.9, 0.7, 0.1)
    p = [cylinder("drum", (0, 0, 0), 0.48, 1.92, red, axis="y", sides=12)]
    for y in (-0.9, -0.3, 0.3, 0.9):
        p.append(cylinder("rib", (0, y, 0), 0.5, 0.06, rib, axis="y", sides=12))
    p.append(cylinder("band", (0, 0.6, 0), 0.49, 0.2, band, axis="y", sides=12))
    p.append(cylinder("cap", (0.2, 0.97, 0.1), 0.07, 0.04, rib, axis="y"))
    return p


def helicopter():
    """A rescue helicopter: the body around its origin (nose forward), the tail boom behind, skids below.
    The rotor is a model of its own (it spins)."""
    body, dark, glass = (0.26, 0.3, 0.22), (0.12, 0.13, 0.12), (0.35, 0.55, 0.65)
    return [
        box("cabin", (0, 0, 0.1), (1.6, 1.5, 3.0), body),
        box("nose", (0, -0.15, 1.8), (1.3, 1.1, 0.8), body),
        box("glass", (0, 0.15, 1.9), (1.2, 0.6, 0.7), glass, rot=(-25, 0, 0)),
        box("sidewin", (0, 0.25, 0.6), (1.62, 0.45, 0.9), glass),
        box("door", (0, -0.05, -0.4), (1.62, 0.9, 0.9), dark),
        box("engine", (0, 0.85, -0.2), (0.9, 0.35, 1.4), dark),
        box("mast", (0, 1.05, 0), (0.2, 0.2, 0.2), dark),
        box("boom", (0, 0.3, -3.0), (0.35, 0.35, 3.2), body),
        box("fin", (0, 0.8, -4.5), (0.1, 1.0, 0.5), body),
        box("tailrotor", (0.2, 0.8, -4.5), (0.04, 1.2, 0.12), dark),
        box("skidL", (-0.8, -1.0, 0.2), (0.08, 0.08, 2.6), dark),
        box("skidR", (0.8, -1.0, 0.2), (0.08, 0.08, 2.6), dark),
        box("strutL1", (-0.7, -0.85, 0.9), (0.06, 0.3, 0.06), dark),
        box("strutL2", (-0.7, -0.85, -0.5), (0.06, 0.3, 0.06), dark),
        box("strutR1", (0.7, -0.85, 0.9), (0.06, 0.3, 0.06), dark),
        box("strutR2", (0.7, -0.85, -0.5), (0.06, 0.3, 0.06), dark),
        box("cross", (0, 0.15, -0.05), (1.64, 0.5, 0.5), (0.85, 0.85, 0.8)),
    ]


def rotor():
    """Two crossed rotor blades, 7 m across, around the origin."""
    dark = (0.1, 0.1, 0.1)
    return [
        box("blade1", (0, 0, 0), (7.0, 0.04, 0.28), dark),
        box("blade2", (0, 0, 0), (0.28, 0.04, 7.0), dark),
        box("hub", (0, 0, 0), (0.3, 0.15, 0.3), (0.3, 0.3, 0.3)),
    ]


def car():
    """A battered sedan around its origin: 2 wide, 4.2 long, body and cabin; the wheels are their own."""
    paint, dark, glass, light = (0.2, 0.32, 0.45), (0.08, 0.08, 0.09), (0.3, 0.42, 0.5), Glowing((1.0, 0.9, 0.6))
    return [
        box("body", (0, -0.2, 0), (2.0, 0.7, 4.2), paint),
        box("bumperF", (0, -0.4, 2.12), (2.02, 0.2, 0.12), dark),
        box("bumperB", (0, -0.4, -2.12), (2.02, 0.2, 0.12), dark),
        box("cabin", (0, 0.45, -0.3), (1.8, 0.6, 2.0), paint),
        box("windshield", (0, 0.45, 0.72), (1.6, 0.5, 0.06), glass, rot=(-30, 0, 0)),
        box("rearwindow", (0, 0.45, -1.32), (1.6, 0.5, 0.06), glass, rot=(30, 0, 0)),
        box("sideL", (-0.91, 0.47, -0.3), (0.02, 0.4, 1.7), glass),
        box("sideR", (0.91, 0.47, -0.3), (0.02, 0.4, 1.7), glass),
        box("lampL", (-0.7, -0.1, 2.11), (0.35, 0.15, 0.02), light),
        box("lampR", (0.7, -0.1, 2.11), (0.35, 0.15, 0.02), light),
        box("rust", (0.6, -0.05, 1.2), (0.5, 0.02, 0.6), (0.45, 0.22, 0.1)),
        box("dent", (-1.0, -0.25, -1.0), (0.02, 0.3, 0.8), (0.14, 0.22, 0.3)),
    ]


def wheel():
    """A tyre 1 wide (a cylinder of the renderer's unit size along y) with a grey hub."""
    return [
        cylinder("tyre", (0, 0, 0), 0.5, 2.0, (0.07, 0.07, 0.07), axis="y", sides=10),
        cylinder("hub", (0, 0, 0), 0.25, 2.1, (0.5, 0.5, 0.52), axis="y", sides=6),
    ]


# ---- sci-fi guns, the ally, projectiles, the modular guns, practice targets and pickups ---------------

WHITE = (0.78, 0.8, 0.85)
STEEL = (0.34, 0.35, 0.38)
TAN = (0.55, 0.47, 0.33)
LIGHT_WOOD = (0.55, 0.37, 0.19)
DARK_WOOD = (0.32, 0.21, 0.11)
OLIVE_DRAB = (0.33, 0.4, 0.22)
BRASS = (0.75, 0.58, 0.25)
RED = (0.72, 0.14, 0.09)
PAPER = (0.86, 0.82, 0.72)
NAVY = (0.16, 0.19, 0.27)
VEST = (0.1, 0.12, 0.13)
SKIN = (0.85, 0.68, 0.55)


def scifi_gun(kind):
    """A sci-fi gun in the view: the body, grip and emitter around the template's glowing coil (a sphere
    of its own over the body's middle, which pulses as the gun fires); the muzzle ends at z 0.43. The
    plasma gun is white with cyan strips, the lightning gun dark with copper coils and forked prongs."""
    plasma = kind == "scifi_gun"
    body, glow = (WHITE, Glowing((0.3, 1.0, 1.0))) if plasma else ((0.3, 0.3, 0.36), Glowing((1.0, 0.9, 0.3)))
    p = [
        box("body", (0, 0, 0.1), (0.07, 0.085, 0.34), body),
        box("belly", (0, -0.045, 0.14), (0.06, 0.03, 0.22), BLACK),
        box("cap", (0, 0, -0.08), (0.076, 0.076, 0.03), BLACK),
        box("cradleL", (-0.04, 0.05, 0.12), (0.01, 0.04, 0.15), BLACK),
        box("cradleR", (0.04, 0.05, 0.12), (0.01, 0.04, 0.15), BLACK),
        box("sight", (0, 0.055, -0.03), (0.02, 0.02, 0.05), BLACK),
        box("grip", (0, -0.08, 0.0), (0.045, 0.11, 0.05), BLACK, rot=(15, 0, 0)),
        box("guard", (0, -0.055, 0.06), (0.014, 0.03, 0.06), BLACK),
        cylinder("barrel", (0, 0.015, 0.34), 0.018, 0.17, BLACK),
    ]
    for sx in (-1, 1):
        p.append(box("strip", (sx * 0.036, 0.01, 0.12), (0.004, 0.014, 0.24), glow))
    if plasma:
        for z in (0.3, 0.36):
            p.append(cylinder("fin", (0, 0.015, z), 0.027, 0.016, body))
        p.append(cylinder("tip", (0, 0.015, 0.418), 0.021, 0.012, glow))
    else:
        for i in range(4):
            p.append(cylinder("coil", (0, 0.015, 0.29 + 0.03 * i), 0.028, 0.012, (0.8, 0.45, 0.2)))
        for sx in (-1, 1):
            p.append(box("prong", (sx * 0.022, 0.015, 0.405), (0.008, 0.01, 0.05), STEEL))
            p.append(box("spark", (sx * 0.022, 0.015, 0.432), (0.01, 0.012, 0.008), glow))
    return p


# The ally's legs stand on the ground (the origin, under the hips); the body above turns on its own.
ALLY_LEG_BONES = [
    ("hips", (0, 0.85, 0), (0, 0.95, 0), None),
    ("thigh.L", (-0.12, 0.85, 0), (-0.12, 0.42, 0), "hips"),
    ("shin.L", (-0.12, 0.42, 0), (-0.12, 0.02, 0), "thigh.L"),
    ("thigh.R", (0.12, 0.85, 0), (0.12, 0.42, 0), "hips"),
    ("shin.R", (0.12, 0.42, 0), (0.12, 0.02, 0), "thigh.R"),
]


def ally_legs():
    """The SWAT ally's hips and legs, each box on its bone: uniform trousers, knee pads and boots."""
    p = [box("pelvis", (0, 0.9, 0), (0.34, 0.16, 0.2), NAVY, "hips")]
    for side, sx in (("L", -1), ("R", 1)):
        x = sx * 0.12
        p += [
            box("thigh" + side, (x, 0.63, 0), (0.17, 0.45, 0.19), NAVY, "thigh." + side),
            box("pocket" + side, (x + sx * 0.005, 0.6, 0.0), (0.18, 0.12, 0.12), (0.13, 0.15, 0.22), "thigh." + side),
            box("kneepad" + side, (x, 0.39, 0.09), (0.13, 0.1, 0.04), VEST, "shin." + side),
            box("shin" + side, (x, 0.21, 0), (0.15, 0.36, 0.17), NAVY, "shin." + side),
            box("boot" + side, (x, 0.05, 0.04), (0.16, 0.1, 0.27), VEST, "shin." + side),
        ]
    return p


def ally_clips(arm):
    """Clips named after the ally controller's states (SwatAnim): standing, walking after the player,
    and shooting from a braced stance."""
    idle = {
        "hips": [(0, (0, 0, 0), (0, 0, 0)), (0.5, (0, 0, 2), (0, -0.01, 0))],
        "thigh.L": [(0, (0, 0, 0)), (0.5, (-4, 0, 0))],
        "shin.L": [(0, (0, 0, 0)), (0.5, (6, 0, 0))],
    }
    pose_keys(arm, "Idle", 1.0, idle, True)
    walk = {}
    for side, phase in (("L", 0.0), ("R", 0.5)):
        walk["thigh." + side] = [(t, (-a, 0, 0)) for t, a in swing(1.0, 25, phase)]
        walk["shin." + side] = [(t, (max(0.0, a), 0, 0)) for t, a in swing(1.0, 35, phase + 0.25)]
    walk["hips"] = [(t, (0, 0, 0), (0, -0.02 + 0.02 * abs(math.sin(2 * math.pi * t)), 0)) for t, _ in swing(1.0, 1)]
    pose_keys(arm, "Walk", 1.0, walk, True)
    # Braced: the left foot forward, both knees bent, the hips a little lower; a small sway.
    shoot = {
        "hips": [(0, (0, 0, 0), (0, -0.05, 0)), (0.5, (0, 0, 0), (0, -0.06, 0))],
        "thigh.L": [(0, (-22, 0, 0)), (0.5, (-24, 0, 0))],
        "shin.L": [(0, (18, 0, 0)), (0.5, (20, 0, 0))],
        "thigh.R": [(0, (10, 0, 0)), (0.5, (11, 0, 0))],
        "shin.R": [(0, (14, 0, 0)), (0.5, (16, 0, 0))],
    }
    pose_keys(arm, "Shoot", 1.0, shoot, True)


def ally_body():
    """The SWAT ally above the belt, around the point the turret turns (1.05 m up): uniform, armoured vest
    with pouches, a masked face under a helmet, arms holding the rifle (a model of its own, which recoils)
    at the right hip."""
    p = [
        box("belt", (0, -0.02, 0), (0.36, 0.08, 0.22), VEST),
        box("torso", (0, 0.2, 0), (0.44, 0.46, 0.24), NAVY),
        box("vest", (0, 0.22, 0.005), (0.47, 0.38, 0.28), VEST),
        box("patch", (0, 0.31, 0.146), (0.32, 0.05, 0.01), PAPER),
        box("neck", (0, 0.48, 0), (0.1, 0.06, 0.1), SKIN),
        box("head", (0, 0.62, 0.01), (0.22, 0.24, 0.24), SKIN),
        box("mask", (0, 0.565, 0.015), (0.23, 0.12, 0.25), VEST),
        box("goggles", (0, 0.655, 0.13), (0.2, 0.05, 0.02), (0.3, 0.45, 0.55)),
        box("helmet", (0, 0.76, 0), (0.27, 0.1, 0.29), NAVY),
        box("brim", (0, 0.715, 0.02), (0.29, 0.03, 0.31), VEST),
        # Arms: the right hand on the rifle's grip, the left on its handguard.
        box("upperR", (0.27, 0.29, 0.075), (0.1, 0.25, 0.1), NAVY, rot=(-40, 0, 0)),
        box("forearmR", (0.235, 0.21, 0.255), (0.09, 0.09, 0.23), NAVY, rot=(0, -18, 0)),
        box("handR", (0.19, 0.2, 0.37), (0.07, 0.08, 0.08), VEST),
        box("upperL", (-0.25, 0.29, 0.08), (0.1, 0.25, 0.1), NAVY, rot=(-40, 0, 0)),
        box("forearmL", (-0.04, 0.21, 0.39), (0.09, 0.09, 0.5), NAVY, rot=(0, 40, 0)),
        box("handL", (0.13, 0.21, 0.6), (0.07, 0.08, 0.08), VEST),
    ]
    for sx in (-1, 1):
        p.append(box("shoulder", (sx * 0.27, 0.38, 0), (0.14, 0.12, 0.2), NAVY))
    for x in (-0.12, 0.0, 0.12):
        p.append(box("pouch", (x, 0.1, 0.155), (0.09, 0.09, 0.04), (0.16, 0.17, 0.14)))
    return p


def ally_rifle():
    """The ally's carbine around its middle, the muzzle 0.4 m ahead."""
    dark = (0.14, 0.14, 0.15)
    return [
        box("receiver", (0, 0, 0), (0.06, 0.09, 0.34), dark),
        box("handguard", (0, 0.01, 0.22), (0.065, 0.07, 0.14), STEEL),
        cylinder("barrel", (0, 0.02, 0.33), 0.012, 0.16, BLACK),
        box("stock", (0, -0.01, -0.26), (0.05, 0.08, 0.18), dark),
        box("mag", (0, -0.1, 0.06), (0.035, 0.12, 0.06), BLACK, rot=(-10, 0, 0)),
        box("grip", (0, -0.08, -0.07), (0.04, 0.09, 0.045), BLACK, rot=(15, 0, 0)),
        box("optic", (0, 0.07, 0.0), (0.035, 0.045, 0.09), BLACK),
    ]


def grenade():
    """A frag grenade about 16 cm tall: an olive body with its segments, the fuse and its spoon."""
    dark = (0.2, 0.25, 0.14)
    return [
        cylinder("body", (0, -0.01, 0), 0.072, 0.13, OLIVE_DRAB, axis="y", sides=8),
        cylinder("ring1", (0, -0.04, 0), 0.075, 0.012, dark, axis="y", sides=8),
        cylinder("ring2", (0, 0.02, 0), 0.075, 0.012, dark, axis="y", sides=8),
        cylinder("fuse", (0, 0.065, 0), 0.028, 0.03, STEEL, axis="y"),
        box("spoon", (0, 0.03, 0.076), (0.024, 0.09, 0.01), STEEL, rot=(10, 0, 0)),
        box("pin", (0.035, 0.075, 0), (0.03, 0.006, 0.006), BRASS),
    ]


def missile():
    """The homing missile: a white body along z with a red nose, four fins and a glowing nozzle."""
    p = [
        cylinder("body", (0, 0, -0.03), 0.06, 0.36, (0.85, 0.85, 0.85), sides=10),
        cylinder("band", (0, 0, 0.08), 0.062, 0.02, (0.9, 0.7, 0.1), sides=10),
        cylinder("nose", (0, 0, 0.18), 0.045, 0.06, RED, sides=10),
        cylinder("tip", (0, 0, 0.225), 0.022, 0.035, RED, sides=10),
        cylinder("nozzle", (0, 0, -0.23), 0.04, 0.04, BLACK, sides=10),
        cylinder("flame", (0, 0, -0.252), 0.03, 0.006, Glowing((1.0, 0.6, 0.2)), sides=10),
    ]
    for size in ((0.22, 0.006, 0.1), (0.006, 0.22, 0.1)):
        p.append(box("fin", (0, 0, -0.17), size, STEEL))
    return p


def rocket():
    """The launcher's rocket: a wide olive warhead on a thin motor with folding fins and a glowing end."""
    p = [
        cylinder("motor", (0, 0, -0.06), 0.045, 0.38, (0.24, 0.28, 0.18), sides=10),
        cylinder("warhead", (0, 0, 0.19), 0.075, 0.13, OLIVE_DRAB, sides=10),
        cylinder("cone", (0, 0, 0.27), 0.05, 0.04, OLIVE_DRAB, sides=10),
        cylinder("tip", (0, 0, 0.295), 0.02, 0.02, BLACK, sides=8),
        cylinder("stripe", (0, 0, 0.14), 0.077, 0.015, (0.9, 0.7, 0.1), sides=10),
        cylinder("flame", (0, 0, -0.252), 0.035, 0.006, Glowing((1.0, 0.6, 0.2)), sides=10),
    ]
    for size in ((0.15, 0.006, 0.08), (0.006, 0.15, 0.08)):
        p.append(box("fin", (0, 0, -0.21), size, STEEL))
    return p


def grenade_shell():
    """A 40 mm launcher round along z: a brass case and a dark olive head with a yellow band."""
    return [
        cylinder("case", (0, 0, -0.02), 0.045, 0.08, BRASS, sides=10),
        cylinder("rim", (0, 0, -0.062), 0.048, 0.008, BRASS, sides=10),
        cylinder("head", (0, 0, 0.036), 0.043, 0.04, (0.24, 0.28, 0.18), sides=10),
        cylinder("band", (0, 0, 0.022), 0.044, 0.008, (0.9, 0.7, 0.1), sides=10),
        cylinder("ogive", (0, 0, 0.062), 0.028, 0.014, (0.24, 0.28, 0.18), sides=10),
    ]


def arrow():
    """An arrow 0.76 m long around its middle, the head forward (z): a wooden shaft, a steel head and red
    fletching."""
    return [
        cylinder("shaft", (0, 0, 0), 0.006, 0.7, LIGHT_WOOD, sides=6),
        cylinder("head", (0, 0, 0.37), 0.015, 0.05, STEEL, sides=4),
        cylinder("point", (0, 0, 0.403), 0.006, 0.02, STEEL, sides=4),
        box("vane1", (0, 0, -0.3), (0.05, 0.003, 0.1), RED),
        box("vane2", (0, 0, -0.3), (0.003, 0.05, 0.1), RED),
        cylinder("nock", (0, 0, -0.355), 0.008, 0.01, BLACK, sides=6),
    ]


def modular_gun(kind):
    """The guns of the modular player, each around the template's muzzle point (the minigun's barrels and
    the bow's arrow are models of their own: they spin and are drawn back)."""
    p = []
    if kind == "m_pistol":  # a polymer pistol with a tan frame and glowing night sights; muzzle z 0.17
        p += [box("slide", (0, 0.02, 0.06), (0.045, 0.045, 0.2), STEEL)]
        p += [box("frame", (0, -0.01, 0.055), (0.04, 0.025, 0.18), TAN)]
        p += [box("grip", (0, -0.06, -0.015), (0.04, 0.1, 0.05), TAN, rot=(15, 0, 0))]
        p += [box("base", (0, -0.11, -0.03), (0.045, 0.012, 0.055), BLACK, rot=(15, 0, 0))]
        p += [box("guard", (0, -0.035, 0.04), (0.012, 0.03, 0.05), TAN)]
        p += [box("front", (0, 0.047, 0.15), (0.008, 0.01, 0.008), Glowing((0.3, 1.0, 0.4)))]
        p += [box("rear", (0, 0.047, -0.03), (0.03, 0.01, 0.01), BLACK)]
        p += [cylinder("bore", (0, 0.02, 0.162), 0.008, 0.006, BLACK)]
    elif kind == "m_rifle":  # a carbine with a rail and a curved magazine; muzzle z 0.43
        p += [box("upper", (0, 0.015, 0.03), (0.055, 0.045, 0.32), STEEL)]
        p += [box("lower", (0, -0.025, 0.0), (0.05, 0.04, 0.2), BLACK)]
        p += [box("handguard", (0, 0.005, 0.2), (0.06, 0.06, 0.16), BLACK)]
        p += [box("rail", (0, 0.043, 0.12), (0.025, 0.012, 0.36), BLACK)]
        p += [cylinder("barrel", (0, 0.005, 0.34), 0.011, 0.14, BLACK)]
        p += [cylinder("hider", (0, 0.005, 0.415), 0.016, 0.03, BLACK, sides=6)]
        p += [box("mag", (0, -0.1, 0.07), (0.035, 0.13, 0.055), BLACK, rot=(-10, 0, 0))]
        p += [box("grip", (0, -0.07, -0.06), (0.04, 0.09, 0.045), BLACK, rot=(15, 0, 0))]
        p += [box("stock", (0, -0.015, -0.21), (0.05, 0.08, 0.16), STEEL)]
        p += [box("sight", (0, 0.065, 0.0), (0.03, 0.035, 0.06), BLACK)]
    elif kind == "m_shotgun":  # a pump gun: wooden stock and pump, tube under the barrel; muzzle z 0.47
        p += [box("receiver", (0, 0.0, 0.02), (0.06, 0.075, 0.28), STEEL)]
        p += [box("port", (0.031, 0.015, 0.05), (0.002, 0.025, 0.06), BLACK)]
        p += [box("stock", (0, -0.04, -0.2), (0.05, 0.09, 0.2), LIGHT_WOOD, rot=(8, 0, 0))]
        p += [box("grip", (0, -0.06, -0.09), (0.045, 0.08, 0.05), LIGHT_WOOD, rot=(15, 0, 0))]
        p += [cylinder("barrel", (0, 0.025, 0.31), 0.017, 0.32, BLACK)]
        p += [cylinder("tube", (0, -0.015, 0.27), 0.015, 0.24, STEEL)]
        p += [box("pump", (0, -0.02, 0.25), (0.055, 0.045, 0.12), LIGHT_WOOD)]
        p += [box("groove%d" % i, (0, -0.02, 0.22 + 0.03 * i), (0.057, 0.047, 0.006), DARK_WOOD) for i in range(3)]
        p += [box("bead", (0, 0.045, 0.46), (0.008, 0.008, 0.008), BRASS)]
    elif kind == "m_minigun":  # the housing with its motor, handles and ammunition feed
        p += [box("housing", (0, -0.02, -0.02), (0.14, 0.14, 0.3), STEEL)]
        p += [cylinder("motor", (0, -0.02, -0.19), 0.05, 0.05, BLACK)]
        p += [cylinder("bearing", (0, 0, 0.14), 0.06, 0.03, BLACK, sides=6)]
        p += [box("handle", (0, 0.08, -0.02), (0.03, 0.02, 0.18), BLACK)]
        p += [box("post1", (0, 0.06, 0.05), (0.02, 0.03, 0.02), BLACK)]
        p += [box("post2", (0, 0.06, -0.09), (0.02, 0.03, 0.02), BLACK)]
        p += [box("feed", (-0.085, -0.05, 0.0), (0.03, 0.06, 0.12), OLIVE_DRAB)]
        p += [box("spadeL", (-0.05, -0.02, -0.23), (0.02, 0.1, 0.03), BLACK)]
        p += [box("spadeR", (0.05, -0.02, -0.23), (0.02, 0.1, 0.03), BLACK)]
    elif kind == "m_bow":  # a recurve bow standing in y; its tips end where the string is tied
        p += [box("riser", (0, 0, 0), (0.03, 0.17, 0.035), DARK_WOOD)]
        p += [box("wrap", (0, 0, 0), (0.034, 0.07, 0.04), (0.15, 0.1, 0.07))]
        p += [box("rest", (0, 0.04, 0.02), (0.01, 0.01, 0.02), BLACK)]
        for sy in (-1, 1):
            p += [box("limb", (0, sy * 0.15, -0.01), (0.022, 0.145, 0.03), LIGHT_WOOD, rot=(-sy * 8, 0, 0))]
            p += [box("tip", (0, sy * 0.285, -0.04), (0.02, 0.14, 0.025), LIGHT_WOOD, rot=(-sy * 17, 0, 0))]
            p += [box("nock", (0, sy * 0.35, -0.06), (0.026, 0.02, 0.03), BLACK)]
    elif kind == "m_grenade_launcher":  # a single-shot launcher: olive body, wide tube; muzzle z 0.37
        p += [box("body", (0, -0.01, -0.02), (0.085, 0.095, 0.26), OLIVE_DRAB)]
        p += [cylinder("tube", (0, 0.02, 0.22), 0.035, 0.28, BLACK, sides=10)]
        p += [cylinder("ring", (0, 0.02, 0.355), 0.04, 0.02, STEEL, sides=10)]
        p += [box("stock", (0, -0.02, -0.22), (0.05, 0.08, 0.16), BLACK)]
        p += [box("grip", (0, -0.09, -0.05), (0.04, 0.09, 0.045), BLACK, rot=(15, 0, 0))]
        p += [box("fore", (0, -0.04, 0.2), (0.035, 0.07, 0.04), BLACK)]
        p += [box("sight", (0, 0.07, 0.12), (0.03, 0.04, 0.01), SIGHT)]
    return p


def minigun_barrels():
    """Six barrels round the minigun's spin axis (x, the muzzles at +x), held by two clamps."""
    p = [cylinder("hub", (0, 0, 0), 0.012, 0.4, BLACK, axis="x")]
    for i in range(6):
        a = 2 * math.pi * i / 6
        p.append(cylinder("barrel", (0, 0.035 * math.cos(a), 0.035 * math.sin(a)), 0.011, 0.4, (0.2, 0.2, 0.22),
                          axis="x"))
    for x in (0.05, 0.17):
        p.append(cylinder("clamp", (x, 0, 0), 0.05, 0.015, STEEL, axis="x", sides=6))
    return p


def minigun_cluster():
    """The pickup's minigun barrels in the renderer's unit cylinder (radius 0.5, 2 long along y)."""
    p = [cylinder("hub", (0, 0, 0), 0.1, 2.0, BLACK, axis="y")]
    for i in range(6):
        a = 2 * math.pi * i / 6
        p.append(cylinder("barrel", (0.3 * math.cos(a), 0, 0.3 * math.sin(a)), 0.12, 2.0, (0.2, 0.2, 0.22), axis="y"))
    for y in (0.2, 0.8):
        p.append(cylinder("clamp", (0, y, 0), 0.5, 0.12, STEEL, axis="y", sides=6))
    return p


def minigun_housing():
    """The pickup's minigun housing, 0.2 by 0.2 by 0.45."""
    return [
        box("body", (0, 0, 0), (0.2, 0.19, 0.45), STEEL),
        box("handle", (0, 0.11, 0), (0.03, 0.03, 0.25), BLACK),
        cylinder("motor", (0, 0, -0.22), 0.07, 0.04, BLACK),
        box("feed", (-0.11, -0.03, 0.05), (0.03, 0.08, 0.15), OLIVE_DRAB),
    ]


def weapon_table():
    """A plank table 0.6 by 0.3 by 1 for a gun to lie on."""
    p = [box("top", (0, 0.12, 0), (0.6, 0.06, 1.0), LIGHT_WOOD)]
    for sx in (-1, 1):
        for sz in (-1, 1):
            p.append(box("leg", (sx * 0.25, -0.035, sz * 0.44), (0.06, 0.25, 0.06), DARK_WOOD))
    p.append(box("brace", (0, -0.06, 0), (0.04, 0.04, 0.88), DARK_WOOD))
    return p


def target_stand():
    """The practice target's base, 0.8 by 0.1 by 0.5: crossed planks and a steel socket."""
    return [
        box("plank1", (0, -0.02, 0), (0.8, 0.06, 0.12), LIGHT_WOOD),
        box("plank2", (0, -0.02, 0), (0.12, 0.06, 0.5), DARK_WOOD),
        box("socket", (0, 0.03, 0), (0.1, 0.05, 0.1), STEEL),
    ]


def target_body():
    """The target's torso board, 0.7 by 0.8: paper on a wooden frame with red rings front and back."""
    p = [
        box("board", (0, 0, 0), (0.66, 0.76, 0.03), PAPER),
        box("frameL", (-0.345, 0, 0), (0.03, 0.8, 0.05), DARK_WOOD),
        box("frameR", (0.345, 0, 0), (0.03, 0.8, 0.05), DARK_WOOD),
        box("frameB", (0, -0.385, 0), (0.7, 0.03, 0.05), DARK_WOOD),
        box("frameT", (0, 0.385, 0), (0.7, 0.03, 0.05), DARK_WOOD),
    ]
    for s in (-1, 1):
        for i, (side, rgb) in enumerate(((0.36, RED), (0.26, PAPER), (0.14, RED), (0.05, BLACK))):
            p.append(box("ring", (0, 0.02, s * (0.017 + 0.002 * i)), (side, side, 0.002), rgb))
    return p


def target_head():
    """The target's head plate, 0.4 across: a paper disc with a red ring."""
    return [
        cylinder("plate", (0, 0, 0), 0.2, 0.03, PAPER, sides=8),
        cylinder("ring", (0, 0, 0), 0.12, 0.034, RED, sides=8),
        cylinder("eye", (0, 0, 0), 0.05, 0.038, PAPER, sides=8),
    ]


def ammo_box():
    """An olive ammunition can, 0.7 by 0.45 by 0.45: ribs, end handles, a latch and a yellow stencil."""
    p = [box("can", (0, 0, 0), (0.68, 0.42, 0.42), OLIVE_DRAB)]
    for y in (-0.12, 0.12):
        p.append(box("rib", (0, y, 0), (0.69, 0.035, 0.43), (0.24, 0.3, 0.16)))
    for sx in (-1, 1):
        p.append(box("handle", (sx * 0.355, 0.08, 0), (0.02, 0.03, 0.16), BLACK))
    for sz in (-1, 1):
        p.append(box("stencil", (0, 0.02, sz * 0.212), (0.4, 0.05, 0.004), (0.85, 0.7, 0.15)))
    p.append(box("latch", (0, 0.17, 0.215), (0.06, 0.06, 0.01), STEEL))
    return p


def static_model(name, parts, unit=None):
    """A model without a skin. With `unit` (a size in game axes) it stands in for a primitive of that size:
    it is made in metres and shrunk by that size, so that the primitive's scale brings it back."""
    obj = join(parts, name)
    if unit:
        sx, sy, sz = unit
        obj.data.transform(mathutils.Matrix.Diagonal((1 / sx, 1 / sz, 1 / sy, 1)))
        obj.data.update()
        bpy.context.view_layer.update()  # so that a preview frames the shrunk size


MODELS = {}
for _name in ZOMBIES:
    MODELS[_name] = (lambda n=_name: skinned(n, zombie_parts(ZOMBIES[n], 1.35 if n == "boss" else 1.0)))
for _gun in GUNS:
    MODELS[_gun] = (lambda g=_gun: static_model(g, gun_parts(g)))
    MODELS[_gun + "_magazine"] = (lambda g=_gun: static_model(g + "_magazine", magazine_parts(g)))
MODELS.update(
    crate=lambda: static_model("crate", crate()),
    barrel=lambda: static_model("barrel", barrel()),
    helicopter=lambda: static_model("helicopter", helicopter()),
    rotor=lambda: static_model("rotor", rotor()),
    car=lambda: static_model("car", car()),
    wheel=lambda: static_model("wheel", wheel()),
    scifi_gun=lambda: static_model("scifi_gun", scifi_gun("scifi_gun")),
    lightning_gun=lambda: static_model("lightning_gun", scifi_gun("lightning_gun")),
    ally_legs=lambda: skinned("ally_legs", ally_legs(), ALLY_LEG_BONES, ally_clips),
    ally_body=lambda: static_model("ally_body", ally_body()),
    ally_rifle=lambda: static_model("ally_rifle", ally_rifle()),
    grenade=lambda: static_model("grenade", grenade(), unit=(0.2, 0.2, 0.2)),
    missile=lambda: static_model("missile", missile(), unit=(0.15, 0.15, 0.5)),
    rocket=lambda: static_model("rocket", rocket(), unit=(0.16, 0.16, 0.6)),
    grenade_shell=lambda: static_model("grenade_shell", grenade_shell(), unit=(0.1, 0.1, 0.14)),
    arrow=lambda: static_model("arrow", arrow()),
    minigun_barrels=lambda: static_model("minigun_barrels", minigun_barrels()),
    minigun_cluster=lambda: static_model("minigun_cluster", minigun_cluster()),
    minigun_housing=lambda: static_model("minigun_housing", minigun_housing(), unit=(0.2, 0.2, 0.45)),
    weapon_table=lambda: static_model("weapon_table", weapon_table(), unit=(0.6, 0.3, 1.0)),
    target_stand=lambda: static_model("target_stand", target_stand(), unit=(0.8, 0.1, 0.5)),
    target_body=lambda: static_model("target_body", target_body(), unit=(0.7, 0.8, 0.3)),
    target_head=lambda: static_model("target_head", target_head(), unit=(0.4, 0.4, 0.4)),
    ammo_box=lambda: static_model("ammo_box", ammo_box(), unit=(0.7, 0.45, 0.45)),
)
for _gun in ("m_pistol", "m_rifle", "m_shotgun", "m_minigun", "m_bow", "m_grenade_launcher"):
    MODELS[_gun] = (lambda g=_gun: static_model(g, modular_gun(g)))


def preview(name, folder):
    """Renders a model seen from the front left into `folder`: a model without a skin once, as
    <model>.png, framed to fit; each clip of a skinned one at a quarter and three quarters of its
    length, as <model>_<clip>_<percent>.png (to check the poses by eye)."""
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.render.resolution_x, scene.render.resolution_y = 240, 300
    scene.display.shading.color_type = "MATERIAL"
    cam = bpy.data.objects.new("preview", bpy.data.cameras.new("preview"))
    scene.collection.objects.link(cam)
    scene.camera = cam
    arm = bpy.data.objects[name]
    if arm.type != "ARMATURE":
        size = max(arm.dimensions)
        centre = sum((arm.matrix_world @ mathutils.Vector(c) for c in arm.bound_box), mathutils.Vector()) / 8
        # Seen from the right side and a little above: guns face -y in Blender, so this shows their profile.
        cam.location = centre + mathutils.Vector((-2.2, -0.7, 0.6)) * size
        cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
        scene.render.filepath = os.path.join(folder, name + ".png")
        bpy.ops.render.render(write_still=True)
        bpy.data.objects.remove(cam, do_unlink=True)
        return
    cam.location = (2.6, -3.6, 0.9)
    cam.rotation_euler = (-cam.location).to_track_quat("-Z", "Y").to_euler()
    for track in arm.animation_data.nla_tracks:
        action = track.strips[0].action
        arm.animation_data.action = action
        for part in (25, 75):
            first, last = action.frame_range
            scene.frame_set(int(first + (last - first) * part / 100))
            scene.render.filepath = os.path.join(folder, "%s_%s_%d.png" % (name, track.name.replace(" ", ""), part))
            bpy.ops.render.render(write_still=True)
    arm.animation_data.action = None
    bpy.data.objects.remove(cam, do_unlink=True)


def main():
    argv = sys.argv[sys.argv.index("--") + 1 :] if "--" in sys.argv else []
    only = None
    if "--only" in argv:
        only = set(argv[argv.index("--only") + 1].split(","))
    previews = argv[argv.index("--preview") + 1] if "--preview" in argv else None
    for name, build in MODELS.items():
        if only and name not in only:
            continue
        clear_scene()
        _materials.clear()
        build()
        if previews:
            # Tracks of the NLA play on top of the action: mute them while each clip is shown alone.
            tracks = bpy.data.objects[name].animation_data.nla_tracks if bpy.data.objects[name].animation_data else []
            for track in tracks:
                track.mute = True
            preview(name, previews)
            for track in tracks:
                track.mute = False
        export(os.path.join(OUT, name + ".glb"))


main()
