#!/usr/bin/env python3
"""Writes the ordinary levels (1 to 4 and 6 to 9) and the set-up every level shares.

    python3 scripts/make_levels.py      (from the repository root)
    python3 scripts/make_levels.py --out DIR   (the same files under DIR, the game left alone)

A level is one entry of LEVELS below: its place and light, its track length and the runner's
speed, the run (power-ups, portal groups, swamp demons, hazards, in the order the runner meets
them) and its finish colours. Change an entry and run the script again; the same table always
writes the same files.

Writes (whole files)
    assets/prefabs/level/CameraRig.json   the follow camera with its shake, confetti and controller
    assets/prefabs/level/Pools.json       the pick-up bursts and their pools
    assets/prefabs/level/Runner.json      the runner at the start line, wired to Pools.json inside
    assets/prefabs/level/Finish.json      gate, finish trigger with its fight and camera points,
                                          end stop, the waiting enemy, the multiplier platform
    assets/prefabs/level/Scenery*.json    one 100-unit stretch of each theme's surroundings
    assets/materials/<Theme>_*.json       the themes' materials and skies
    assets/scenes/Level01..04.json, Level06..09.json

Every level scene reads: render settings and sun, the camera rig, the runner, the track (its
platforms and the finish), the platform colours, the scenery stretches, and the run.
"""

import argparse
import functools
import math
import random

import scene_json
from scene_json import ROOT, gradient, place, r_whole as r, ref, renderer

OUT = ROOT  # where the files go (--out)

ELEMENTS = ["Fire", "Water", "Rock", "Wind", "Cloud", "Lightning", "Note", "Bug", "Snake", "Heart"]

# --- the finish, in the finish trigger's frame (the multiplier platform's own layout is in
# scripts/make_finish.py) -------------------------------------------------------------------------

FIGHT_Z = 4.0  # where the runner fights
LANDING_Z = 4.8  # the victory jump lands right in front of the enemy
ENEMY_Z = 6.4  # where the enemy waits, facing the runner, a punch away
END_STOP_Z = 9.0  # a wall at the end of the run track
SEG_FIRST, SEG_LAST = 71.0, 477.0  # the first and last multiplier segment, from the enemy
PLATFORM_END = 497.3  # the platform's far end, from the enemy

# --- small builders ---------------------------------------------------------------------------


# The levels write whole numbers as integers.
vec = functools.partial(scene_json.vec, rnd=r)
node = functools.partial(scene_json.node, rnd=r)
shape = functools.partial(scene_json.shape, rnd=r)


def prefab(file, name, position=None, rotation=None, id=None, overrides=None):
    o = {"prefab": file, "name": name}
    if id:
        o["id"] = id
    if position is not None:
        o["position"] = vec(position)
    if rotation is not None:
        o["rotation"] = vec(rotation)
    if overrides:
        o["overrides"] = overrides
    return o


def override(path, type_, **fields):
    o = {"path": path, "type": type_}
    if fields:
        o["fields"] = fields
    return o


def prim(primitive, **measures):
    m = {"primitive": primitive}
    for k, v in measures.items():
        m[k] = vec(v) if isinstance(v, (list, tuple)) else r(v)
    return m


def part(primitive, slot=0, position=None, rotation=None, scale=None, **measures):
    return place(prim(primitive, **measures), slot, position, rotation, scale, r)


def compound(*parts):
    return {"primitive": "Compound", "parts": list(parts)}


def colour(base, rim=None, emission=None):
    return scene_json.lit(base, rim, emission=emission)


# --- the shared set-up prefabs --------------------------------------------------------------------

POOLED_BURSTS = [(e, "%sPoof" % e, 3) for e in ELEMENTS] + [("Dust", "DustPoof", 4)]


def camera_rig():
    """The follow rig: the camera trails the runner (set by the level) from behind and above."""
    camera = node("Main Camera", [
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 260},
        {"type": "CameraFollow", "parentObject": ref("rig"), "smoothSpeed": 8,
         "offset": [0, 7.5, -8.5]},
        {"type": "CameraConstantWidth"},
        {"type": "CameraShake", "shakeDuration": 0.25, "shakeAmount": 0.7, "shakeEase": "OutQuad"},
        {"type": "CameraFx", "confettiFx": ref("confetti")},
    ], [prefab("prefabs/fx/Confetti.json", "Confetti", id="confetti")],
        position=(0, 7.5, -8.5), rotation=(30, 0, 0), id="camera", tag="MainCamera")
    controller = node("Camera Controller", [
        {"type": "CameraController", "cameraFollow": ref("camera"), "cameraShake": ref("camera"),
         "cameraFx": ref("camera")}])
    return {"object": node("Camera Rig", children=[camera, controller], position=(0, 0, 2),
                           id="rig")}


def pools():
    templates = [prefab("prefabs/fx/%s.json" % file, "%s Poof" % e, id="%s" % file)
                 for e, file, _ in POOLED_BURSTS]
    return {"object": node("Pools", [
        {"type": "PoolManager"},
        {"type": "PoolGenerator",
         "pools": [{"prefab": ref(file), "count": n} for _, file, n in POOLED_BURSTS]},
    ], [node("Burst Templates", children=templates, active=False)])}


def runner_start():
    """The runner on the start line with the pools its pick-up bursts come from."""
    bursts = {("%spoof" % e.lower() if e != "Dust" else "dustPoof"):
              ref("pools/Burst Templates/%s Poof" % e) for e, _, _ in POOLED_BURSTS}
    return {"object": node("Runner Start", children=[
        prefab("prefabs/level/Pools.json", "Pools", id="pools"),
        prefab("prefabs/characters/Runner.json", "Runner", position=(0, 0.05, 2), id="runner",
               overrides=[override("", "PlayerFxController", **bursts)]),
    ])}


def finish():
    """Everything at the end of the run track, placed at the finish trigger."""
    points = [node("Fight Position", position=(0, 0, FIGHT_Z)),
              node("Landing", position=(0, 0, LANDING_Z)),
              # The duel seen from the side, turned to (20, -90, 0) by the runner.
              node("Camera 1", position=(12, 5.5, 5.5)),
              # Behind the runner, just past the gate's banner: the finishing punch.
              node("Camera 2", position=(0.2, 5.0, 0.6)),
              node("Camera 3", position=(0, 6.5, -6))]
    trigger = node("Finish Trigger", [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 2, 0], "size": [8, 4, 3]},
        {"type": "FinishTrigger", "mainTrigger": ref("trigger/Landing"),
         "toFightPosition": ref("trigger/Fight Position"),
         "cameraFinishPosition1": ref("trigger/Camera 1"),
         "cameraFinishPosition2": ref("trigger/Camera 2"),
         "cameraFinishPosition3": ref("trigger/Camera 3")},
    ], points, position=(0, 0, 0), id="trigger")
    stop = node("End Stop", [{"type": "BoxCollider", "size": [8, 3, 1]}],
                position=(0, 1.5, END_STOP_Z))
    return {"object": node("Finish", children=[
        prefab("prefabs/track/FinishGate.json", "Gate"), trigger, stop,
        prefab("prefabs/characters/Enemy.json", "Enemy", position=(0, 0, ENEMY_Z),
               rotation=(0, 180, 0)),
        prefab("prefabs/track/FinishPlatform.json", "Finish Platform", position=(0, 0, ENEMY_Z)),
    ])}


# --- themes: materials and a 100-unit stretch of scenery ------------------------------------------

STRETCH = 100.0  # the length of one scenery stretch


def lit(base, smooth=None, rim=None, emission=None):
    return scene_json.lit(base, rim, smooth, emission, shader="Lit", smooth_first=True)


def sky(top, horizon, bottom, exponent):
    return {"shader": "Sky", "colors": {"_TopColor": top, "_HorizonColor": horizon,
                                        "_BottomColor": bottom}, "floats": {"_Exponent": exponent}}


# New materials, by theme. The island, canyon and storm materials are older and kept as they are.
MATERIALS = {
    "Island_Sand": lit("#e6d3a6", smooth=0.1),
    "Island_Grass": lit("#7bd85a", smooth=0.15),
    "Island_Leaves": lit("#3fbf5f", smooth=0.2, rim=0.2),
    "Island_Bark": lit("#8a5a3c", smooth=0.1),
    "Swamp_Sky": sky("#7e8fb8", "#f4d2b8", "#e8efd8", 1.1),
    "Swamp_Water": lit("#47604a", smooth=0.85, rim=0.3),
    "Swamp_TrackBase": lit("#8a7455", smooth=0.15),
    "Swamp_Rail": lit("#5a4632", smooth=0.2),
    "Swamp_Wood": lit("#5b4634", smooth=0.1),
    "Swamp_Moss": lit("#6f9a48", smooth=0.1, rim=0.15),
    "Swamp_Reed": lit("#9fae5a", smooth=0.1),
    "Swamp_Lily": lit("#4f9e52", smooth=0.3),
    "Swamp_Bloom": lit("#ffd0e6", emission="#40202c"),
    "Lagoon_Sky": sky("#0b1236", "#3b4f8f", "#1b2550", 1.6),
    "Lagoon_Water": lit("#12305a", smooth=0.9, rim=0.45),
    "Lagoon_TrackBase": lit("#c7c0d8", smooth=0.3),
    "Lagoon_Rail": lit("#6c7bb0", smooth=0.4),
    "Lagoon_Sand": lit("#c8bfa5", smooth=0.1),
    "Lagoon_Palm": lit("#2f6f5a", smooth=0.2, rim=0.25),
    "Lagoon_Trunk": lit("#6b5a4e", smooth=0.1),
    "Lagoon_Lamp": lit("#ffe3a0", emission="#ffb24a"),
    "Forest_Sky": sky("#5f8fd8", "#ffe2b0", "#f7ead0", 1.2),
    "Forest_Ground": lit("#8a6a3e", smooth=0.05),
    "Forest_TrackBase": lit("#e9dcc4", smooth=0.2),
    "Forest_Rail": lit("#9a5b32", smooth=0.2),
    "Forest_Bark": lit("#5e4130", smooth=0.1),
    "Forest_Orange": lit("#ef8a2c", smooth=0.15, rim=0.2),
    "Forest_Red": lit("#c8402c", smooth=0.15, rim=0.2),
    "Forest_Gold": lit("#f2c23a", smooth=0.15, rim=0.2),
    "Forest_Leaves": lit("#d9752f", smooth=0.05),
    "Forest_Cap": lit("#d8443a", smooth=0.4),
    "Snow_Sky": sky("#3f86d8", "#dcefff", "#ffffff", 1.0),
    "Snow_Ground": lit("#f4f8ff", smooth=0.35, rim=0.2),
    "Snow_TrackBase": lit("#8aa0b8", smooth=0.3),
    "Snow_Rail": lit("#3f5670", smooth=0.4),
    "Snow_Pine": lit("#2e6a55", smooth=0.15),
    "Snow_Rock": lit("#7d8795", smooth=0.2),
    "Snow_Ice": lit("#a8e4ff", smooth=0.9, emission="#1a4a66"),
    "Volcano_Sky": sky("#120a1c", "#6a2418", "#2a1010", 1.5),
    "Volcano_Ground": lit("#2a2426", smooth=0.2),
    "Volcano_TrackBase": lit("#4a3c3c", smooth=0.25),
    "Volcano_Rail": lit("#ff6a1a", emission="#a02a00"),
    "Volcano_Rock": lit("#3a3034", smooth=0.3),
    "Volcano_Lava": lit("#ff7a1a", emission="#ff4a00"),
    "Volcano_Glass": lit("#1c1826", smooth=0.9, rim=0.4),
}


class Stretch:
    """Collects one stretch's decorations; `rng` places them the same way on every run."""

    def __init__(self, seed):
        self.items = []
        self.rng = random.Random(seed)
        self.count = {}

    def add(self, kind, obj):
        self.count[kind] = self.count.get(kind, 0) + 1
        obj["name"] = "%s %d" % (kind, self.count[kind])
        self.items.append(obj)

    def jitter(self, a, b):
        return self.rng.uniform(a, b)

    def sides(self, spacing, near, far, offset=0.0):
        """Places along both sides: (x, z) pairs, left and right staggered."""
        out = []
        z = -STRETCH / 2 + offset
        k = 0
        while z < STRETCH / 2:
            s = -1 if k % 2 else 1
            out.append((s * self.jitter(near, far), z + self.jitter(-2, 2)))
            z += spacing
            k += 1
        return out


def island_stretch():
    s = Stretch(1)
    s.add("Sea", shape("", prim("Plane", size=(400, STRETCH)), "Water", position=(0, -2.5, 0),
                       shadows=False))
    for x, z in s.sides(18, 15, 20):
        flip = -1 if x > 0 else 1
        s.add("Island", node("", [renderer(compound(
            part("Cylinder", radius=4.5, topRadius=3.8, height=2.4, segments=12),
            part("Cylinder", radius=4.0, height=0.4, segments=12, position=(0, 1.3, 0), slot=1),
            part("Cylinder", radius=0.25, height=2.4, position=(1.2 * flip, 2.6, 0.5), slot=2),
            part("Sphere", radius=0.9, position=(-1.5 * flip, 1.9, -1.2), slot=3),
        ), ["Island_Sand", "Island_Grass", "Island_Bark", "Island_Leaves"]),
        ], [shape("Crown", prim("Sphere", radius=1.5), "Island_Leaves",
                  position=(1.2 * flip, 4.6, 0.5))], position=(x, -2.2, z)))
    for x, z in s.sides(33, 40, 60, offset=8):
        s.add("Far Isle", shape("", compound(
            part("Cylinder", radius=9, topRadius=6, height=5, segments=10),
            part("Sphere", radius=4, position=(0, 3.5, 0), scale=(1.4, 0.8, 1.2), slot=1),
        ), ["Island_Sand", "Island_Leaves"], position=(x, -3, z), shadows=False))
    return s.items


def canyon_stretch():
    s = Stretch(2)
    s.add("Floor", shape("", prim("Plane", size=(420, STRETCH)), "Canyon_Sand",
                         position=(0, -6, 0), shadows=False))
    for x, z in s.sides(10, 21, 25):
        w = s.jitter(12, 16)
        s.add("Wall", shape("", compound(
            part("Box", size=(w, 4.9, 20), position=(0, 2.4, 0)),
            part("Box", size=(w * 0.88, 4.9, 17.5), position=(0, 7.3, 0), slot=1),
            part("Box", size=(w * 0.76, 4.9, 15), position=(0, 12.1, 0), slot=2),
        ), ["Canyon_RockLight", "Canyon_RockDark", "Canyon_Rock"], position=(x, -6, z),
            rotation=(0, s.jitter(-6, 6), 0)))
    for z in (-40, -20, 0, 20, 40):
        s.add("Pillar", shape("", compound(
            part("Cylinder", radius=1.3, height=5, segments=12),
            part("Cylinder", radius=2.2, height=0.8, segments=12, position=(0, -2.2, 0), slot=1),
        ), ["Canyon_RockDark", "Canyon_Rock"], position=(0, -3.5, z), shadows=False))
    for x, z in s.sides(25, 8, 11, offset=6):
        s.add("Spire", shape("", prim("Cone", radius=1.6, topRadius=0.4, height=s.jitter(5, 7),
                                      segments=8), "Canyon_Rock", position=(x, -3, z)))
    s.add("Mesa", shape("", compound(
        part("Cylinder", radius=9, height=28, segments=10),
        part("Cylinder", radius=9.8, height=1.2, segments=10, position=(0, 14.6, 0), slot=1),
    ), ["Canyon_RockDark", "Canyon_RockLight"], position=(-55, 8, 10), shadows=False))
    return s.items


def storm_stretch():
    s = Stretch(3)
    s.add("Sea", shape("", prim("Plane", size=(460, STRETCH)), "Storm_Sea", position=(0, -3, 0),
                       shadows=False))
    for x, z in s.sides(9, 12, 28):
        s.add("Crag", shape("", compound(
            part("Cone", radius=s.jitter(2.2, 3.2), height=s.jitter(7, 10), segments=5),
            part("Cone", radius=1.4, height=4.2, segments=5, position=(1.2, -2, 0.8),
                 rotation=(0, 0, -12), slot=1),
        ), ["Storm_RockLight", "Storm_Rock"], position=(x, s.jitter(0, 3), z),
            rotation=(0, s.jitter(0, 90), 0)))
    for x, z in s.sides(30, 14, 24, offset=4):
        s.add("Cloud", shape("", compound(
            part("Sphere", radius=4, position=(3.5, 0.6, 2.9), scale=(1.5, 0.7, 1.2)),
            part("Sphere", radius=4.5, position=(-2, 0.7, -1.7), scale=(1.5, 0.7, 1.2)),
            part("Sphere", radius=3.6, position=(0, 0.3, 0.1), scale=(1.5, 0.7, 1.2)),
        ), ["Storm_Cloud"], position=(x, s.jitter(10, 13), z), shadows=False))
    for k, z in enumerate((-45, -25, -5, 15, 35)):
        side = -1 if k % 2 == 0 else 1
        s.add("Lantern", shape("", compound(
            part("Cylinder", radius=0.12, height=6),
            part("Sphere", radius=0.38, position=(0, 3.2, 0), slot=1),
            part("Cone", radius=0.45, height=0.35, position=(0, 3.6, 0)),
        ), ["#2a2838", {"colors": {"_BaseColor": "#ffd98a", "_EmissionColor": "#ffb23a"}}],
            position=(5.2 * side, -1, z), shadows=False))
        s.add("Pier", shape("", prim("Box", size=(5, 3, 2)), "Storm_RockLight",
                            position=(0, -2, z + 5), shadows=False))
    return s.items


def swamp_stretch():
    s = Stretch(4)
    s.add("Marsh", shape("", prim("Plane", size=(400, STRETCH)), "Swamp_Water",
                         position=(0, -1.6, 0), shadows=False))
    for z in (-40, -20, 0, 20, 40):
        s.add("Stilts", shape("", compound(
            part("Cylinder", radius=0.35, height=3, position=(-3.2, 0, 0)),
            part("Cylinder", radius=0.35, height=3, position=(3.2, 0, 0)),
            part("Box", size=(7.2, 0.3, 0.5), position=(0, 0.8, 0)),
        ), ["Swamp_Wood"], position=(0, -2.2, z), shadows=False))
    for x, z in s.sides(14, 15, 22):
        lean = s.jitter(-8, 8)
        h = s.jitter(6, 9)
        s.add("Dead Tree", shape("", compound(
            part("Cone", radius=0.7, topRadius=0.25, height=h, segments=7, position=(0, h / 2, 0)),
            part("Cylinder", radius=0.16, height=3, position=(0.9, h * 0.7, 0),
                 rotation=(0, 0, -50)),
            part("Cylinder", radius=0.13, height=2.4, position=(-0.8, h * 0.55, 0.3),
                 rotation=(20, 0, 45)),
            part("Sphere", radius=1.3, position=(0, 0.1, 0), scale=(1.6, 0.4, 1.6), slot=1),
        ), ["Swamp_Wood", "Swamp_Moss"], position=(x, -1.6, z), rotation=(0, s.jitter(0, 180), lean)))
    for x, z in s.sides(11, 6.5, 11, offset=3):
        s.add("Reeds", shape("", compound(
            part("Cone", radius=0.12, height=2.6, position=(0, 1.3, 0)),
            part("Cone", radius=0.1, height=2.0, position=(0.4, 1.0, 0.2), rotation=(0, 0, -10)),
            part("Cone", radius=0.1, height=2.2, position=(-0.35, 1.1, -0.2), rotation=(0, 0, 12)),
            part("Cylinder", radius=1.1, height=0.06, position=(0.8, 0.02, 1.2), slot=1),
            part("Sphere", radius=0.22, position=(0.8, 0.15, 1.2), slot=2),
        ), ["Swamp_Reed", "Swamp_Lily", "Swamp_Bloom"], position=(x, -1.6, z), shadows=False))
    for x, z in s.sides(50, 32, 45, offset=15):
        s.add("Hut", shape("", compound(
            part("Cylinder", radius=0.3, height=5, position=(-2, 0, -2)),
            part("Cylinder", radius=0.3, height=5, position=(2, 0, -2)),
            part("Cylinder", radius=0.3, height=5, position=(-2, 0, 2)),
            part("Cylinder", radius=0.3, height=5, position=(2, 0, 2)),
            part("Box", size=(5, 3, 5), position=(0, 4, 0), slot=1),
            part("Cone", radius=4.2, height=2.6, segments=4, position=(0, 6.8, 0),
                 rotation=(0, 45, 0), slot=2),
        ), ["Swamp_Wood", "Swamp_Wood", "Swamp_Reed"], position=(x, -1.6, z), shadows=False))
    return s.items


def lagoon_stretch():
    s = Stretch(6)
    s.add("Lagoon", shape("", prim("Plane", size=(400, STRETCH)), "Lagoon_Water",
                          position=(0, -2.2, 0), shadows=False))
    for x, z in s.sides(16, 15, 21):
        tilt = 12 if x < 0 else -12
        top_x = 3.6 * math.sin(math.radians(-tilt))
        fronds = [part("Sphere", radius=2.2, position=(top_x + dx, 7.0, dz), scale=(1.3, 0.25, 0.6),
                       rotation=(0, a, 0), slot=1)
                  for a, dx, dz in ((0, 1.2, 0), (90, 0, 1.2), (45, -1.0, -0.6), (135, 0.4, -1.2))]
        s.add("Palm", node("", [renderer(compound(
            part("Cylinder", radius=3.2, height=0.8, segments=12, position=(0, -0.2, 0), slot=2),
            part("Cylinder", radius=0.28, topRadius=0.2, height=7.4, position=(top_x / 2, 3.5, 0),
                 rotation=(0, 0, tilt)),
            *fronds,
        ), ["Lagoon_Trunk", "Lagoon_Palm", "Lagoon_Sand"])], position=(x, -2.0, z)))
    for k, z in enumerate((-40, -20, 0, 20, 40)):
        side = -1 if k % 2 == 0 else 1
        s.add("Lamp", shape("", compound(
            part("Cylinder", radius=0.1, height=5),
            part("Sphere", radius=0.42, position=(0, 2.8, 0), slot=1),
            part("Cylinder", radius=0.7, height=0.5, position=(0, -2.3, 0)),
        ), ["Lagoon_Trunk", "Lagoon_Lamp"], position=(5.4 * side, -0.3, z), shadows=False))
        s.add("Float", shape("", compound(
            part("Cylinder", radius=0.9, height=0.3),
            part("Sphere", radius=0.3, position=(0, 0.35, 0), slot=1),
        ), ["Lagoon_Sand", "Lagoon_Lamp"], position=(-9.5 * side, -2.1, z + 9), shadows=False))
    for x, z in s.sides(45, 38, 55, offset=10):
        s.add("Dune", shape("", compound(
            part("Sphere", radius=10, scale=(1.6, 0.35, 1.0)),
            part("Cone", radius=1.4, height=9, position=(2, 4, 1), slot=1),
        ), ["Lagoon_Sand", "Lagoon_Palm"], position=(x, -2.5, z), shadows=False))
    return s.items


def forest_stretch():
    s = Stretch(7)
    s.add("Forest Floor", shape("", prim("Plane", size=(400, STRETCH)), "Forest_Ground",
                                position=(0, -1.2, 0), shadows=False))
    crowns = ["Forest_Orange", "Forest_Red", "Forest_Gold"]
    for x, z in s.sides(8, 15, 26):
        h = s.jitter(3, 5)
        crown = crowns[s.rng.randrange(3)]
        s.add("Tree", shape("", compound(
            part("Cylinder", radius=0.4, topRadius=0.3, height=h, position=(0, h / 2, 0)),
            part("Sphere", radius=2.4, position=(0, h + 1.6, 0), scale=(1, 1.25, 1), slot=1),
            part("Sphere", radius=1.6, position=(1.2, h + 0.6, 0.6), slot=1),
        ), ["Forest_Bark", crown], position=(x, -1.2, z)))
    for x, z in s.sides(13, 6.5, 11, offset=4):
        s.add("Undergrowth", shape("", compound(
            part("Cylinder", radius=1.5, height=0.05, position=(0, 0.03, 0), slot=1),
            part("Cylinder", radius=0.12, height=0.6, position=(0.4, 0.3, 0.2)),
            part("Sphere", radius=0.45, position=(0.4, 0.65, 0.2), scale=(1, 0.5, 1), slot=2),
            part("Cylinder", radius=0.35, height=2.6, position=(-0.6, 0.35, -0.4),
                 rotation=(90, s.jitter(-40, 40), 0)),
        ), ["Forest_Bark", "Forest_Leaves", "Forest_Cap"], position=(x, -1.2, z), shadows=False))
    for z in (-40, -20, 0, 20, 40):
        s.add("Trestle", shape("", compound(
            part("Box", size=(0.6, 2.4, 0.6), position=(-3, 0, 0)),
            part("Box", size=(0.6, 2.4, 0.6), position=(3, 0, 0)),
            part("Box", size=(7, 0.4, 0.8), position=(0, 0.9, 0)),
        ), ["Forest_Bark"], position=(0, -1.6, z), shadows=False))
    for x, z in s.sides(34, 40, 60, offset=12):
        s.add("Hill", shape("", compound(
            part("Sphere", radius=14, scale=(1.3, 0.6, 1)),
            part("Sphere", radius=5, position=(-4, 8, 2), slot=1),
            part("Sphere", radius=4, position=(5, 7, -3), slot=2),
        ), ["Forest_Ground", "Forest_Orange", "Forest_Red"], position=(x, -3, z), shadows=False))
    return s.items


def snow_stretch():
    s = Stretch(8)
    s.add("Snowfield", shape("", prim("Plane", size=(400, STRETCH)), "Snow_Ground",
                             position=(0, -1.4, 0), shadows=False))
    for x, z in s.sides(9, 15, 28):
        h = s.jitter(0.9, 1.3)
        s.add("Pine", shape("", compound(
            part("Cylinder", radius=0.3, height=1.6, position=(0, 0.8, 0), slot=2),
            part("Cone", radius=2.2 * h, height=3 * h, segments=8, position=(0, 2.6 * h, 0)),
            part("Cone", radius=1.7 * h, height=2.6 * h, segments=8, position=(0, 4.2 * h, 0)),
            part("Cone", radius=1.1 * h, height=2.2 * h, segments=8, position=(0, 5.7 * h, 0)),
            part("Cone", radius=0.6 * h, height=1.0 * h, segments=8, position=(0, 6.7 * h, 0),
                 slot=1),
        ), ["Snow_Pine", "Snow_Ground", "Forest_Bark"], position=(x, -1.4, z)))
    for x, z in s.sides(12, 6.5, 11, offset=5):
        s.add("Drift", shape("", compound(
            part("Sphere", radius=1.2, scale=(1.6, 0.55, 1.2)),
            part("Sphere", radius=0.7, position=(0.9, 0.1, 0.4), rotation=(20, 30, 0), slot=1),
            part("Cone", radius=0.25, height=1.4, position=(-0.7, 0.5, -0.3), rotation=(8, 0, 12),
                 slot=2),
        ), ["Snow_Ground", "Snow_Rock", "Snow_Ice"], position=(x, -1.4, z), shadows=False))
    for z in (-40, -20, 0, 20, 40):
        s.add("Pier", shape("", compound(
            part("Box", size=(6.8, 2.2, 2.2)),
            part("Sphere", radius=1.6, position=(0, 1.0, 0), scale=(2.4, 0.4, 1.1), slot=1),
        ), ["Snow_Rock", "Snow_Ground"], position=(0, -1.6, z), shadows=False))
    for x, z in s.sides(40, 48, 70, offset=10):
        h = s.jitter(26, 36)
        s.add("Peak", shape("", compound(
            part("Cone", radius=20, height=h, segments=7, position=(0, h / 2, 0)),
            part("Cone", radius=8.2, height=h * 0.41, segments=7, position=(0, h * 0.8, 0),
                 slot=1),
        ), ["Snow_Rock", "Snow_Ground"], position=(x, -2, z), shadows=False))
    return s.items


def volcano_stretch():
    s = Stretch(9)
    s.add("Basalt", shape("", prim("Plane", size=(400, STRETCH)), "Volcano_Ground",
                          position=(0, -1.8, 0), shadows=False))
    for side in (-1, 1):
        s.add("Lava River", shape("", prim("Box", size=(2.2, 0.1, STRETCH)), "Volcano_Lava",
                                  position=(side * 9, -1.75, 0), shadows=False))
    for x, z in s.sides(8, 13, 26):
        h = s.jitter(3, 7)
        s.add("Spike", shape("", compound(
            part("Cone", radius=s.jitter(0.9, 1.6), height=h, segments=5, position=(0, h / 2, 0)),
            part("Cone", radius=0.7, height=h * 0.6, segments=5, position=(1.0, h * 0.3, 0.5),
                 rotation=(0, 0, -15), slot=1),
        ), ["Volcano_Glass", "Volcano_Rock"], position=(x, -1.8, z),
            rotation=(0, s.jitter(0, 90), 0)))
    for z in (-40, -20, 0, 20, 40):
        s.add("Column", shape("", compound(
            part("Cylinder", radius=1.5, height=3, segments=6),
            part("Cylinder", radius=1.7, height=0.2, segments=6, position=(0, -1.3, 0), slot=1),
        ), ["Volcano_Rock", "Volcano_Lava"], position=(0, -2.3, z), shadows=False))
    for x, z in s.sides(50, 50, 70, offset=20):
        s.add("Volcano", shape("", compound(
            part("Cone", radius=24, topRadius=5, height=30, segments=9, position=(0, 15, 0)),
            part("Cylinder", radius=4.6, height=0.6, segments=9, position=(0, 30.1, 0), slot=1),
            part("Cone", radius=2.4, height=14, segments=6, position=(0, 23, -4.2),
                 rotation=(-10, 0, 0), slot=1),
        ), ["Volcano_Rock", "Volcano_Lava"], position=(x, -3, z), shadows=False))
    return s.items


THEMES = {
    "Island": island_stretch, "Canyon": canyon_stretch, "Storm": storm_stretch,
    "Swamp": swamp_stretch, "Lagoon": lagoon_stretch, "Forest": forest_stretch,
    "Snow": snow_stretch, "Volcano": volcano_stretch,
}


def scenery_prefab(theme):
    return {"object": node("%s Scenery" % theme, children=THEMES[theme]())}


# --- the run: what the runner meets on the track -----------------------------------------------

# Swamp demons' skin and feet, by element (a demon of the prefab's own element keeps its look).
DEMON_LOOKS = {
    "Fire": ("#e0502c", "#8a2a14"), "Water": ("#2f8fe0", "#1a4f86"),
    "Rock": ("#8b6b4a", "#5e4630"), "Wind": ("#7fd8c8", "#3f8a7c"),
    "Cloud": ("#b8c4e8", "#6f7aa0"), "Lightning": ("#f2d23a", "#9a7f10"),
    "Note": ("#c06fe0", "#6a3a86"), "Snake": ("#1fa862", "#0f6a3c"),
    "Heart": ("#ff6fa0", "#a03a5c"),
}


def orbs(element, z, x=0.0, n=3, step=3.0):
    """A line of `n` power-ups of one element, one every `step` units from z."""
    return [("orb", element, x, z + step * i) for i in range(n)]


def gate(z, *elements, x=0.0):
    """A portal group: two portals side by side, or three across the track; one can be taken."""
    return [("gate", elements, x, z)]


def demon(element, z, x=0.0, moving=True, time=None):
    return [("demon", element, x, z, moving, time)]


def blade(z, x=0.0, time=None, at=None):
    """A spinning blade sliding across the track every `time` seconds, or standing still `at` x."""
    return [("blade", x, z, time, at)]


def saw(z, time=None, x=0.0):
    return [("saw", x, z, time)]


def pendulum(z, time=None):
    return [("pendulum", 0.0, z, time)]


def build_run(level, entries):
    items = [i for e in entries for i in e]
    out = []
    counts = {}

    def name(kind):
        counts[kind] = counts.get(kind, 0) + 1
        return "%s %d" % (kind, counts[kind])

    groups = 0
    for it in items:
        kind = it[0]
        if kind == "orb":
            _, element, x, z = it
            out.append(prefab("prefabs/track/%sPowerUp.json" % element, name(element), (x, 0, z)))
        elif kind == "gate":
            _, elements, x, z = it
            groups += 1
            xs = [-1.6, 1.6] if len(elements) == 2 else [-2.7, 0.0, 2.7]
            ids = ["gate%d%s" % (groups, "abc"[i]) for i in range(len(elements))]
            portals = []
            for i, element in enumerate(elements):
                others = [ref(ids[j]) for j in range(len(elements)) if j != i]
                portals.append(prefab("prefabs/track/%sPortal.json" % element,
                                      "%s Portal" % element, (xs[i], 0, 0), id=ids[i],
                                      overrides=[override("", "Portal", disablePortals=others)]))
            out.append(node("Portals %d" % groups, children=portals, position=(x, 0, z)))
        elif kind == "demon":
            _, element, x, z, moving, time = it
            fields = {}
            ovs = []
            if element != "Bug":
                fields["powerType"] = ELEMENTS.index(element)
            if not moving:
                fields["moveAble"] = False
            if time is not None:
                fields["moveTime"] = time
            if fields:
                ovs.append(override("Demon", "SwampDemon", **fields))
            if element != "Bug":
                skin, feet = DEMON_LOOKS[element]
                ovs.append(override("Demon/Body", "MeshRenderer", materials=[
                    {"mainColor": "_DemonMainColor",
                     "colors": {"_DemonMainColor": skin, "_BaseColor": skin},
                     "floats": {"_Rim": 0.3}}]))
                for limb, c in (("HandL", skin), ("HandR", skin), ("FootL", feet), ("FootR", feet)):
                    ovs.append(override("Demon/Body/" + limb, "MeshRenderer",
                                        materials=[colour(c)]))
            label = "Demon" if element == "Bug" else "%s Demon" % element
            out.append(prefab("prefabs/track/SwampDemon.json", name(label), (x, 0, z),
                              overrides=ovs or None))
        elif kind == "blade":
            _, x, z, time, at = it
            ovs = []
            if at is not None:
                # A blade that does not slide stands 2.5 units left of the prefab's origin, and
                # the slot it would slide in is not shown.
                x = at + 2.5
                ovs = [{"path": "Slot", "active": False}, override("", "Obstacle1", movable=False)]
            elif time is not None:
                ovs = [override("", "Obstacle1", moveTime=time)]
            out.append(prefab("prefabs/track/SpinningBlade.json", name("Blade"), (x, 0, z),
                              overrides=ovs or None))
        elif kind == "saw":
            _, x, z, time = it
            ovs = [override("", "ObstacleSaw", moveTime=time)] if time is not None else None
            out.append(prefab("prefabs/track/RailSaw.json", name("Saw"), (x, 0, z), overrides=ovs))
        elif kind == "pendulum":
            _, x, z, time = it
            ovs = [override("", "Obstacle2", animationTime=time)] if time is not None else None
            out.append(prefab("prefabs/track/Pendulum.json", name("Pendulum"), (x, 0, z),
                              overrides=ovs))
    return out


# --- the levels -----------------------------------------------------------------------------------

LEVELS = [
    dict(
        number=1, place="Island run", time="sunny morning", theme="Island",
        platforms=8, speed=None,
        settings=dict(skybox="Sky_Day", fogColor="#cfeeff", fogStartDistance=45,
                      fogEndDistance=150, ambientColor="#a9c4e8", ambientGroundColor="#6d6660"),
        sun=dict(rotation=(52, -35, 0), color="#fff4e0", intensity=1.1, shadowStrength=0.55),
        track=None,
        platform_colours=([(0, "#ffd84f"), (0.5, "#ff8fb1"), (1, "#a98bff")],
                          [(0, "#ffd23f"), (1, "#ff8f3f")]),
        run=[
            orbs("Water", 22),
            gate(42, "Fire", "Water"),
            orbs("Water", 52, x=-2, n=2),
            demon("Bug", 64),
            orbs("Fire", 74, x=2),
            blade(92),
            gate(106, "Fire", "Water", "Lightning"),
            orbs("Lightning", 114, n=2),
            pendulum(128),
            demon("Bug", 138),
            saw(144),
        ],
        finish=dict(rest=[(0, "#fff4c7"), (0.5, "#ffd6e6"), (1, "#e4d8ff")],
                    lit=[(0, "#ffcf1f"), (0.35, "#ff8a3d"), (0.7, "#ff3d7f"), (1, "#9b5cff")]),
    ),
    dict(
        number=2, place="Red-rock canyon", time="sunset", theme="Canyon",
        platforms=11, speed=None,
        settings=dict(skybox="Sky_Sunset", fogColor="#f6c7a8", fogStartDistance=40,
                      fogEndDistance=170, ambientColor="#e8b99a", ambientGroundColor="#7a4a36"),
        sun=dict(rotation=(38, -60, 0), color="#ffd2a0", intensity=1.15, shadowStrength=0.6),
        track=("Canyon_TrackBase", None),
        platform_colours=([(0, "#ffc46b"), (0.5, "#ff8a4c"), (1, "#e0504f")],
                          [(0, "#ffd23f"), (1, "#ff6a3f")]),
        run=[
            orbs("Rock", 20),
            gate(40, "Wind", "Snake", "Rock"),
            blade(56),
            orbs("Rock", 66, x=2.2, n=2), orbs("Wind", 66, x=-2.2, n=2),
            saw(80),
            demon("Rock", 92),
            blade(104, at=0.0),
            blade(112, at=2.5),
            orbs("Rock", 122), orbs("Snake", 122, x=2.4),
            gate(140, "Rock", "Wind"),
            pendulum(166),
            blade(182),
            orbs("Rock", 190),
        ],
        finish=dict(rest=[(0, "#f7dcb4"), (0.5, "#f0c09a"), (1, "#e6a58e")],
                    lit=[(0, "#ffd23f"), (0.5, "#ff7a2f"), (1, "#e8323f")],
                    enemy=("#7a6a3a", "#4f4424", "#a08a4f")),
    ),
    dict(
        number=3, place="Storm coast", time="dusk", theme="Storm",
        platforms=14, speed=7.5,
        settings=dict(skybox="Sky_Lilac", fogColor="#eadcf7", fogStartDistance=22,
                      fogEndDistance=120, ambientColor="#6f6a9c", ambientGroundColor="#262436"),
        sun=dict(rotation=(58, 25, 0), color="#a9b8ff", intensity=0.8, shadowStrength=0.7),
        track=("Storm_TrackBase", "Storm_Rail"),
        platform_colours=([(0, "#7d5cff"), (0.5, "#3fb5ff"), (1, "#53f0d0")],
                          [(0, "#9f7dff"), (1, "#5ff5e0")]),
        run=[
            orbs("Cloud", 18),
            blade(34, at=0.0),
            orbs("Note", 46, x=-2.2, n=2), orbs("Heart", 46, x=2.2, n=2),
            saw(62, time=1.6),
            gate(76, "Note", "Heart"),
            blade(94, at=2.5),
            orbs("Cloud", 102, x=-2.2, n=4), orbs("Snake", 102, x=2.2, n=4),
            gate(122, "Note", "Heart", "Cloud"),
            blade(142, time=1.5),
            saw(164, time=1.4),
            pendulum(186, time=1.3),
            demon("Snake", 204),
            orbs("Cloud", 216),
            blade(236, time=1.5),
            saw(254, time=1.5),
        ],
        finish=dict(rest=[(0, "#d6d2f2"), (0.5, "#c6dcf2"), (1, "#c4ede6")],
                    lit=[(0, "#9f7dff"), (0.5, "#3fb5ff"), (1, "#3ff0c8")],
                    enemy=("#4f6f8f", "#2f4560", "#7fa0c0"), frame="#c8d4ff"),
    ),
    dict(
        number=4, place="Misty swamp", time="dawn", theme="Swamp",
        platforms=15, speed=7.5,
        settings=dict(skybox="Swamp_Sky", fogColor="#e4e6cf", fogStartDistance=18,
                      fogEndDistance=105, ambientColor="#a8b49a", ambientGroundColor="#3a4232"),
        sun=dict(rotation=(16, -50, 0), color="#ffd6a8", intensity=0.95, shadowStrength=0.5),
        track=("Swamp_TrackBase", "Swamp_Rail"),
        platform_colours=([(0, "#b09a66"), (0.5, "#9a8a58"), (1, "#b8866a")],
                          [(0, "#d8f06a"), (1, "#ffb06a")]),
        run=[
            orbs("Bug", 18),
            demon("Bug", 34),
            blade(48, at=0.0),
            orbs("Bug", 60, x=-2.2, n=2), orbs("Water", 60, x=2.2, n=2),
            gate(74, "Bug", "Water"),
            saw(90, time=1.5),
            demon("Water", 104),
            demon("Bug", 116, time=1.8),
            orbs("Bug", 126, x=2.2),
            pendulum(142, time=1.4),
            gate(158, "Water", "Bug", "Fire"),
            blade(176, time=1.5),
            blade(192, at=-2.5),
            saw(206, time=1.4),
            demon("Water", 220),
            orbs("Water", 230, x=-2.0),
            blade(246, time=1.4),
            pendulum(262, time=1.3),
            saw(278, time=1.3),
        ],
        finish=dict(rest=[(0, "#e8f0c8"), (0.5, "#d8e8d0"), (1, "#f4dcc8")],
                    lit=[(0, "#c8f03a"), (0.5, "#5fd07a"), (1, "#ff9f4a")],
                    enemy=("#4f7a3a", "#2f4a22", "#8fb04f"), frame="#d8c8a0"),
    ),
    dict(
        number=6, place="Lagoon", time="moonlit night", theme="Lagoon",
        platforms=16, speed=8,
        settings=dict(skybox="Lagoon_Sky", fogColor="#1e2a55", fogStartDistance=30,
                      fogEndDistance=140, ambientColor="#4a5a9a", ambientGroundColor="#141a30"),
        sun=dict(rotation=(40, 150, 0), color="#b8c8ff", intensity=0.75, shadowStrength=0.6),
        track=("Lagoon_TrackBase", "Lagoon_Rail"),
        platform_colours=([(0, "#222c60"), (0.5, "#18485a"), (1, "#382864")],
                          [(0, "#8ab0ff"), (1, "#e0a0ff")]),
        run=[
            orbs("Water", 18),
            blade(32, at=0.0),
            orbs("Lightning", 42, x=-2.2), orbs("Water", 42, x=2.2),
            gate(60, "Lightning", "Water", "Fire"),
            saw(74, time=1.3),
            blade(88, at=-2.0), blade(96, at=2.0),
            demon("Lightning", 108, time=1.8),
            orbs("Water", 118, x=-2.2, n=2), orbs("Water", 126, x=0.0, n=2),
            orbs("Water", 134, x=2.2, n=2),
            gate(146, "Water", "Lightning"),
            pendulum(166, time=1.2),
            saw(180, time=1.2),
            blade(194, time=1.3),
            pendulum(210, time=1.2),
            demon("Water", 224),
            orbs("Lightning", 234, x=2.2), orbs("Water", 234, x=-2.2),
            blade(252, at=0.0),
            saw(266, time=1.2),
            blade(282, time=1.3),
            pendulum(296, time=1.1),
        ],
        finish=dict(rest=[(0, "#3a4680"), (0.5, "#2a5a70"), (1, "#4a3a80")],
                    lit=[(0, "#4a8cff"), (0.5, "#3fe0d0"), (1, "#c05cff")],
                    enemy=("#3a5a8a", "#22365a", "#6fa0d0"), frame="#b8c8ff"),
    ),
    dict(
        number=7, place="Autumn forest", time="golden afternoon", theme="Forest",
        platforms=17, speed=8.5,
        settings=dict(skybox="Forest_Sky", fogColor="#f6dcb0", fogStartDistance=35,
                      fogEndDistance=150, ambientColor="#d8b890", ambientGroundColor="#5a3e28"),
        sun=dict(rotation=(34, -120, 0), color="#ffd49a", intensity=1.15, shadowStrength=0.6),
        track=("Forest_TrackBase", "Forest_Rail"),
        platform_colours=([(0, "#d89a4a"), (0.5, "#c8763a"), (1, "#a8523a")],
                          [(0, "#ffe07a"), (1, "#ff7a3a")]),
        run=[
            orbs("Wind", 18),
            saw(32, time=1.2),
            blade(44, at=0.0),
            orbs("Heart", 54, x=-2.2), orbs("Wind", 54, x=2.2),
            gate(70, "Heart", "Wind"),
            pendulum(84, time=1.2), pendulum(98, time=1.0),
            demon("Heart", 112, time=1.7),
            blade(124, at=-2.2), blade(132, at=2.2), blade(140, at=-0.5),
            orbs("Wind", 150, x=-2.4, n=2), orbs("Wind", 157, x=0.0, n=2),
            orbs("Wind", 164, x=2.4, n=2),
            gate(176, "Heart", "Wind", "Note"),
            saw(196, time=1.1), blade(208, time=1.2), pendulum(222, time=1.1),
            saw(236, time=1.1), blade(250, time=1.2),
            demon("Wind", 262),
            orbs("Heart", 272, x=2.2), orbs("Wind", 272, x=-2.2),
            blade(290, at=0.0),
            pendulum(304, time=1.0),
            saw(318, time=1.1),
        ],
        finish=dict(rest=[(0, "#fbe6c0"), (0.5, "#f8d0a8"), (1, "#f0b8a0")],
                    lit=[(0, "#ffd23f"), (0.5, "#ff8a2f"), (1, "#c8302f")],
                    enemy=("#8a5a2a", "#5a3a1a", "#c08040"), frame="#f0d8b0"),
    ),
    dict(
        number=8, place="Snowy mountain pass", time="bright noon", theme="Snow",
        platforms=18, speed=9,
        settings=dict(skybox="Snow_Sky", fogColor="#e8f4ff", fogStartDistance=40,
                      fogEndDistance=160, ambientColor="#b8cce8", ambientGroundColor="#8a96a8"),
        sun=dict(rotation=(60, -20, 0), color="#ffffff", intensity=1.0, shadowStrength=0.5),
        track=("Snow_TrackBase", "Snow_Rail"),
        platform_colours=([(0, "#3c5a84"), (0.5, "#48528a"), (1, "#366a7c")],
                          [(0, "#5fc8ff"), (1, "#a0a8ff")]),
        run=[
            orbs("Cloud", 18),
            blade(30, at=0.0),
            saw(42, time=1.1),
            orbs("Rock", 52, x=-2.2), orbs("Cloud", 52, x=2.2),
            gate(66, "Rock", "Cloud", "Wind"),
            blade(80, time=1.1), pendulum(94, time=1.0),
            demon("Rock", 106, time=1.6), demon("Cloud", 114, time=1.6),
            blade(126, at=2.2), blade(134, at=-2.2), saw(144, time=1.0),
            orbs("Cloud", 154, x=-2.2, n=2), orbs("Cloud", 161, x=2.2, n=2),
            orbs("Cloud", 168, x=-2.2, n=2),
            gate(180, "Rock", "Cloud"),
            saw(198, time=1.0), pendulum(210, time=1.0), blade(222, time=1.1),
            saw(234, time=1.0), pendulum(246, time=0.9),
            demon("Rock", 258),
            orbs("Rock", 268, x=2.2), orbs("Cloud", 268, x=-2.2),
            blade(284, at=0.0), blade(292, time=1.1),
            saw(306, time=1.0), pendulum(320, time=0.9), blade(334, time=1.0),
        ],
        finish=dict(rest=[(0, "#f0f8ff"), (0.5, "#e0ecff"), (1, "#f0e8ff")],
                    lit=[(0, "#5fd8ff"), (0.5, "#5f8cff"), (1, "#b05cff")],
                    enemy=("#6f8fa8", "#44607a", "#d8e8f4"), frame="#e8f4ff"),
    ),
    dict(
        number=9, place="Volcano", time="night", theme="Volcano",
        platforms=20, speed=9.5,
        settings=dict(skybox="Volcano_Sky", fogColor="#3a1a16", fogStartDistance=25,
                      fogEndDistance=130, ambientColor="#8a4a40", ambientGroundColor="#1a0e0e"),
        sun=dict(rotation=(30, 60, 0), color="#ff9a6a", intensity=1.0, shadowStrength=0.65),
        track=("Volcano_TrackBase", "Volcano_Rail"),
        platform_colours=([(0, "#6a3a34"), (0.5, "#7a2e2a"), (1, "#5a2438")],
                          [(0, "#ffd23f"), (1, "#ff3a2a")]),
        run=[
            orbs("Fire", 18),
            blade(30, at=0.0),
            saw(40, time=1.0),
            orbs("Rock", 50, x=-2.2), orbs("Fire", 50, x=2.2),
            gate(64, "Rock", "Fire", "Lightning"),
            pendulum(78, time=0.9), blade(90, time=1.0),
            demon("Fire", 102, time=1.5), demon("Rock", 110, time=1.5),
            blade(122, at=-2.2), blade(129, at=2.2), blade(136, at=-0.4), saw(146, time=0.95),
            orbs("Fire", 156, x=2.4, n=2), orbs("Fire", 163, x=0.0, n=2),
            orbs("Fire", 170, x=-2.4, n=2),
            gate(182, "Rock", "Fire"),
            pendulum(200, time=0.9), saw(212, time=0.95), blade(224, time=1.0),
            pendulum(236, time=0.9), saw(248, time=0.95), blade(260, time=1.0),
            demon("Fire", 272),
            orbs("Rock", 282, x=2.2), orbs("Fire", 282, x=-2.2),
            blade(298, at=0.0), saw(308, time=0.95),
            pendulum(320, time=0.85), blade(332, time=1.0), saw(344, time=0.9),
            pendulum(356, time=0.85), blade(368, at=2.2), blade(375, at=-2.2),
        ],
        finish=dict(rest=[(0, "#6a4038"), (0.5, "#5a3434"), (1, "#4a2c3a")],
                    lit=[(0, "#ffd23f"), (0.5, "#ff5a1a"), (1, "#d01a3a")],
                    enemy=("#5a2a2a", "#3a1414", "#ff6a2a"), frame="#4a3c3c"),
    ),
]


def enemy_overrides(skin, dark, spots):
    ovs = []
    for p in ("Body/Gut", "Body/Head/Skull", "Body/ArmL/Upper", "Body/ArmR/Upper", "Body/LegL/Leg",
              "Body/LegR/Leg"):
        ovs.append(override("Enemy/" + p, "MeshRenderer", materials=[colour(skin, rim=0.3)]))
    for p in ("Body/Head/Jaw", "Body/ArmL/Fist", "Body/ArmR/Fist", "Body/LegL/Foot",
              "Body/LegR/Foot"):
        ovs.append(override("Enemy/" + p, "MeshRenderer", materials=[colour(dark)]))
    ovs.append(override("Enemy/Body/Spots", "MeshRenderer", materials=[colour(spots)]))
    return ovs


def level_scene(lv):
    n = lv["platforms"]
    f = 10 + 20 * (n - 1)  # the finish trigger stands on the last platform
    track_end = f + 10
    e = f + ENEMY_Z
    s = dict(lv["settings"])
    settings = node("Render Settings", [dict({"type": "RenderSettings", "skybox": s.pop("skybox"),
                                              "fog": True}, **s)])
    sun = lv["sun"]
    light = node("Sun", [{"type": "Light", "color": sun["color"], "intensity": sun["intensity"],
                          "shadows": True, "shadowStrength": sun["shadowStrength"],
                          "shadowDistance": 45}], rotation=sun["rotation"])
    rig = prefab("prefabs/level/CameraRig.json", "Camera Rig", overrides=[
        override("Main Camera", "CameraFollow", target=ref("start/Runner"))])
    runner_ovs = [override("Runner", "Player", finishTrigger=ref("finish/Finish Trigger"))]
    if lv["speed"] is not None:
        runner_ovs.append(override("Runner", "PlayerMovement", ForwardSpeed=lv["speed"]))
    runner = prefab("prefabs/level/Runner.json", "Runner Start", id="start", overrides=runner_ovs)

    platforms = []
    for i in range(n):
        ovs = None
        if lv["track"]:
            base, rail = lv["track"]
            ovs = [override("", "MeshRenderer", materials=[base, "TrackTop"])]
            if rail:
                ovs += [override(side, "MeshRenderer", materials=[rail]) for side in ("RailL", "RailR")]
        platforms.append(prefab("prefabs/track/Platform.json", "Platform %d" % (i + 1),
                                (0, 0, 10 + 20 * i), id="p%d" % (i + 1), overrides=ovs))
    fin = lv["finish"]
    finish_ovs = [override("Finish Platform", "FinishMain", startPosZ=r(e + SEG_FIRST),
                           endPosZ=r(e + SEG_LAST), platformGradient=gradient(fin["rest"]),
                           colorGradient=gradient(fin["lit"]))]
    if "enemy" in fin:
        finish_ovs += enemy_overrides(*fin["enemy"])
    if "frame" in fin:
        finish_ovs.append(override("Finish Platform/Wall/Frame", "MeshRenderer",
                                   materials=[colour(fin["frame"])]))
    track = node("Track", children=platforms + [
        prefab("prefabs/level/Finish.json", "Finish", (0, 0, f), id="finish", overrides=finish_ovs)])
    rest, lit_ = lv["platform_colours"]
    decoration = node("Decoration", [{
        "type": "GameManager", "startPosZ": 0, "endPosZ": track_end,
        "meshRenderer": [ref("p%d" % (i + 1)) for i in range(n)],
        "platformGradient": gradient(rest), "colorGradient": gradient(lit_)}])
    # Scenery stretches from behind the start to past the end of the multiplier platform.
    stretches = []
    k = 0
    z = 0.0
    while z - STRETCH / 2 < e + PLATFORM_END + 20:
        stretches.append(prefab("prefabs/level/Scenery%s.json" % lv["theme"],
                                "Scenery %d" % (k + 1), (0, 0, z),
                                rotation=(0, 180, 0) if k % 2 else None))
        z += STRETCH
        k += 1
    scenery = node("Scenery", children=stretches)
    run = node("Run", children=build_run(lv["number"], lv["run"]))
    return {"objects": [settings, light, rig, runner, track, decoration, scenery, run]}


# --- writing ----------------------------------------------------------------------------------


def write(rel, value):
    scene_json.write(rel, value, OUT)


def main():
    global OUT
    parser = argparse.ArgumentParser(description="Writes the ordinary levels and their prefabs.")
    parser.add_argument("--out", default=ROOT, help="folder to write into (default: the game)")
    OUT = parser.parse_args().out
    write("assets/prefabs/level/CameraRig.json", camera_rig())
    write("assets/prefabs/level/Pools.json", pools())
    write("assets/prefabs/level/Runner.json", runner_start())
    write("assets/prefabs/level/Finish.json", finish())
    for name, m in MATERIALS.items():
        write("assets/materials/%s.json" % name, m)
    for theme in THEMES:
        write("assets/prefabs/level/Scenery%s.json" % theme, scenery_prefab(theme))
    for lv in LEVELS:
        write("assets/scenes/Level%02d.json" % lv["number"], level_scene(lv))


if __name__ == "__main__":
    main()
