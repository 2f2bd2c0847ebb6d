#!/usr/bin/env python3
"""Writes the two boss levels and their bosses.

    python3 scripts/make_boss_levels.py      (from the repository root)

Writes (new files, written whole; the same files on every run)
    assets/prefabs/characters/Boss.json       the iron warlord of level 5
    assets/animators/Boss.json                its idle, hammer slam ("Heavy"), dazed, flinch, stun
    assets/prefabs/characters/StormTitan.json the storm titan of level 10
    assets/animators/StormTitan.json          its idle, double-fist slam ("Heavy"), dazed, flinch,
                                              topple ("Win")
    assets/scenes/Level05.json                the temple run over a jade lake into the arena
    assets/scenes/Level10.json                the long dawn run over the clouds to the sky citadel
    assets/prefabs/level/ArenaTemple.json     level 5's arena: floor, bridge, columns and banners
    assets/prefabs/level/SceneryTemple.json   level 5's lake and shrines
    assets/prefabs/level/ArenaCitadel.json    level 10's floating arena, bridge and lightning rods
    assets/prefabs/level/SceneryCitadel.json  level 10's sea of clouds and floating islets
    assets/materials/Arena_*.json             level 5's marble, floor, gold and lake
    assets/materials/Citadel_*.json           level 10's sky, stone, clouds, gold and sparks

A boss level reads as its look (sky, fog, light, scenery), its run (the table of power-ups,
portals, demons and hazards) and its fight (the arena, the boss and the fight's settings on the
runner). The camera rig, the runner and its pools come from the shared level prefabs
(prefabs/level/CameraRig.json, prefabs/level/Runner.json) with this level's overrides.

Both bosses answer to the same animator parameters ("Heavy", "Confused", "Hit", "Stun", "Attack")
and raise the same clip events: "Heavy" at the moment the strike lands, "Win" when the stun is
over. Their heavy-strike ray leaves one unit over their feet, straight ahead, so a boss's main
collider starts above that height and nothing of it stands in front: a ray that met the boss
itself would never reach the runner.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_finish import (  # noqa: E402  (the fighters' builders of the finish script)
    box_collider, capsule_collider, clip, fighter, go, ground_shadow, limb, on, part, particles,
    pos, prim, rot, trigger, wind_lines)
from scene_json import gradient, lit, node, r, ref, renderer, shape, unlit, write  # noqa: E402


# --- the iron warlord (level 5) -----------------------------------------------------------------

STEEL = lit("#565b70", rim=0.25, smooth=0.7)
STEEL_DARK = lit("#2b2e3b", rim=0.15, smooth=0.4)
GOLD = lit("#e0b13a", smooth=0.8, emission="#3a2800")
CAPE = lit("#8a1424", rim=0.2)
BOSS_BODY_Y = 1.5


def boss_arm(side):
    s = -1 if side == "L" else 1
    kids = [
        shape("Upper", prim("Capsule", radius=0.36, height=1.3), STEEL_DARK, position=(0, -0.55, 0)),
        shape("Bracer", prim("Cylinder", radius=0.4, height=0.45, segments=18), STEEL,
              position=(0, -0.95, 0)),
        shape("Gauntlet", prim("RoundedBox", size=(0.62, 0.6, 0.62), radius=0.14), STEEL,
              position=(0, -1.32, 0.02)),
    ]
    if side == "R":
        # The war hammer hangs from the right fist along the arm: its head rests on the ground.
        kids.append(node("Hammer", [renderer(prim("Compound", parts=[
            part("Cylinder", radius=0.09, height=1.7, position=(0, -0.7, 0)),
            part("RoundedBox", size=(0.75, 0.75, 1.35), radius=0.12, position=(0, -1.55, 0), slot=1),
            part("Cylinder", radius=0.2, height=0.2, position=(0, -1.55, 0.72),
                 rotation=(90, 0, 0), slot=2),
            part("Cylinder", radius=0.2, height=0.2, position=(0, -1.55, -0.72),
                 rotation=(90, 0, 0), slot=2),
        ]), [lit("#5a3a22"), STEEL_DARK, GOLD])], position=(0, -1.32, 0)))
    return limb("Arm" + side, None, (1.35 * s, 1.55, 0), 2.0,
                capsule_collider((0, -0.7, 0), 0.36, 1.6), "bossBody", kids,
                rotation=(0, 0, 8 * s))


def boss_leg(side):
    s = -1 if side == "L" else 1
    return limb("Leg" + side, None, (0.55 * s, 0.0, 0), 2.0,
                capsule_collider((0, -0.7, 0), 0.36, 1.4), "bossBody", [
                    shape("Thigh", prim("Capsule", radius=0.38, height=1.2), STEEL_DARK,
                          position=(0, -0.5, 0)),
                    shape("Greave", prim("Cylinder", radius=0.36, topRadius=0.42, height=0.55,
                                         segments=18), STEEL, position=(0, -1.0, 0.04)),
                    shape("Boot", prim("RoundedBox", size=(0.62, 0.36, 0.9), radius=0.12), STEEL,
                          position=(0, -1.32, 0.12)),
                ])


def boss_head():
    return limb("Head", None, (0, 2.2, 0.05), 2.0, {"type": "SphereCollider", "radius": 0.6},
                "bossBody", [
                    shape("Helmet", prim("Sphere", radius=0.6, segments=22, rings=14), STEEL,
                          scale=(1.0, 1.1, 1.0)),
                    shape("Visor", prim("RoundedBox", size=(0.95, 0.2, 0.2), radius=0.05),
                          lit("#101018"), position=(0, 0.02, 0.52)),
                    shape("EyeGlow", prim("Box", size=(0.72, 0.07, 0.06)),
                          unlit("#ff3a1a"), position=(0, 0.02, 0.63)),
                    shape("Crest", prim("RoundedBox", size=(0.16, 0.55, 1.0), radius=0.07),
                          lit("#c0182a", rim=0.3), position=(0, 0.62, -0.05)),
                    shape("Brow", prim("Box", size=(1.0, 0.1, 0.16)), GOLD,
                          position=(0, 0.2, 0.5), rotation=(-12, 0, 0)),
                ])


def boss_prefab():
    pauldrons = []
    for s, n in ((-1, "L"), (1, "R")):
        pauldrons += [
            shape("Pauldron" + n, prim("Sphere", radius=0.58, segments=18, rings=10), STEEL,
                  position=(1.18 * s, 1.78, 0), scale=(1.25, 0.8, 1.15)),
            shape("Spike" + n, prim("Cone", radius=0.16, height=0.65), GOLD,
                  position=(1.4 * s, 2.2, 0), rotation=(0, 0, -32 * s)),
        ]
    body = limb("Body", "bossBody", (0, BOSS_BODY_Y, 0), 10,
                box_collider((0, 0.9, 0), (2.0, 1.9, 1.3)), None, [
                    shape("Chest", prim("RoundedBox", size=(2.0, 1.5, 1.25), radius=0.3), STEEL,
                          position=(0, 1.1, 0)),
                    shape("Tabard", prim("Box", size=(1.05, 1.5, 0.08)), CAPE,
                          position=(0, 0.35, 0.66)),
                    shape("Emblem", prim("Sphere", radius=0.22), GOLD, position=(0, 1.25, 0.66),
                          scale=(1, 1, 0.4)),
                    shape("Belt", prim("Cylinder", radius=0.9, height=0.3, segments=22),
                          lit("#3a2a1e"), position=(0, 0.3, 0), scale=(1.08, 1, 0.78)),
                    shape("Buckle", prim("RoundedBox", size=(0.4, 0.3, 0.1), radius=0.04), GOLD,
                          position=(0, 0.3, 0.72)),
                    shape("Skirt", prim("Cylinder", radius=1.0, topRadius=0.85, height=0.7,
                                        segments=22), STEEL_DARK, position=(0, -0.05, 0),
                          scale=(1, 1, 0.8)),
                    shape("Cape", prim("RoundedBox", size=(1.9, 2.5, 0.1), radius=0.04), CAPE,
                          position=(0, 0.55, -0.7), rotation=(8, 0, 0)),
                    boss_head(), boss_arm("L"), boss_arm("R"), boss_leg("L"), boss_leg("R"),
                ] + pauldrons)
    # Above the knees: the heavy strike's ray leaves from a unit over the warlord's feet and must
    # not start inside its own body. The camera turns with the warlord as it takes over: from
    # high behind its back it looks over its shoulder at the runner it faces.
    return fighter("Boss", "boss", capsule_collider((0, 2.95, 0), 1.3, 3.3), "animators/Boss.json",
                   [body, wind_lines([0.12, 0.24], [3.4, 3.8, 0.4], (0, 2.0, -0.8)),
                    ground_shadow(1.5)], cameraOffset=[0, 7, -10])


def fighter_controller(idle, heavy, attack, hit, confused, stun, float_y):
    """The state machine both bosses fight with, around their own clips; `float_y` is how high
    the body spins while it floats."""
    B, AL, AR = "Body", "Body/ArmL", "Body/ArmR"
    spin = [(i * 0.25, (-90 * i, 0, 0)) for i in range(5)]
    floating = clip(1.0, [pos(B, [(0, (0, float_y, 0))]), rot(B, spin),
                          rot(AL, [(0, (0, 0, -110))]), rot(AR, [(0, (0, 0, 110))])])
    return {
        "parameters": [trigger("Hit"), trigger("Attack"), trigger("Heavy"),
                       {"name": "Confused", "type": "bool"}, trigger("Stun")],
        "clips": {"Idle": idle, "Heavy": heavy, "Attack": attack, "Hit": hit,
                  "Confused": confused, "Stun": stun, "Floating": floating},
        "layers": [{"name": "Base Layer", "entry": "Idle",
                    "states": [{"name": "Idle", "clip": "Idle", "loop": True},
                               {"name": "Heavy", "clip": "Heavy"},
                               {"name": "Attack", "clip": "Attack"},
                               {"name": "Hit", "clip": "Hit"},
                               {"name": "Confused", "clip": "Confused", "loop": True},
                               {"name": "Stun", "clip": "Stun"},
                               {"name": "Floating", "clip": "Floating", "loop": True}],
                    # Stun leaves for nothing, so its end ("Win") always comes, once.
                    "transitions": [
                        go("Any State", "Stun", [on("Stun")]),
                        go("Idle", "Confused", [on("Confused", equals=True)]),
                        go("Idle", "Heavy", [on("Heavy")]),
                        go("Idle", "Attack", [on("Attack")]),
                        go("Idle", "Hit", [on("Hit")]),
                        go("Confused", "Hit", [on("Hit")]),
                        go("Confused", "Idle", [on("Confused", equals=False)]),
                        go("Hit", "Hit", [on("Hit")]),
                        go("Hit", "Heavy", [on("Heavy")]),
                        go("Hit", "Confused", [on("Confused", equals=True)], exit_time=1),
                        go("Hit", "Idle", exit_time=1),
                        go("Heavy", "Idle", exit_time=1),
                        go("Attack", "Idle", exit_time=1),
                    ]}]}


def boss_controller():
    B, H, AL, AR, LL, LR = "Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    y = BOSS_BODY_Y
    rest_l, rest_r = (-10, 0, -8), (-14, 0, 8)
    idle = clip(1.6, [
        pos(B, [(0, (0, y, 0)), (0.8, (0, y - 0.07, 0)), (1.6, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.8, (3, 4, 0)), (1.6, (0, 0, 0))]),
        rot(AL, [(0, rest_l), (0.8, (-16, 0, -12)), (1.6, rest_l)]),
        rot(AR, [(0, rest_r), (0.8, (-20, 0, 10)), (1.6, rest_r)]),
        rot(H, [(0, (0, 0, 0)), (0.8, (4, -5, 0)), (1.6, (0, 0, 0))]),
    ])
    # The hammer goes up over the head, comes down with the whole body and lands at 0.85.
    heavy = clip(1.4, [
        pos(B, [(0, (0, y, 0)), (0.65, (0, y + 0.1, -0.35)), (0.85, (0, y - 0.35, 1.3)),
                (1.05, (0, y - 0.35, 1.25)), (1.4, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.65, (-18, 0, 0)), (0.85, (30, 0, 0)), (1.05, (28, 0, 0)),
                (1.4, (0, 0, 0))]),
        rot(AR, [(0, rest_r), (0.65, (-195, 0, -10)), (0.85, (-68, 0, -8)), (1.05, (-64, 0, -8)),
                 (1.4, rest_r)]),
        rot(AL, [(0, rest_l), (0.65, (-190, 0, 12)), (0.85, (-70, 0, 10)), (1.05, (-66, 0, 10)),
                 (1.4, rest_l)]),
        rot(H, [(0, (0, 0, 0)), (0.65, (-20, 0, 0)), (0.85, (12, 0, 0)), (1.4, (0, 0, 0))]),
        rot(LL, [(0, (0, 0, 0)), (0.85, (-28, 0, 0)), (1.05, (-28, 0, 0)), (1.4, (0, 0, 0))]),
        rot(LR, [(0, (0, 0, 0)), (0.85, (18, 0, 0)), (1.05, (18, 0, 0)), (1.4, (0, 0, 0))]),
    ], [(0.85, "Heavy")])
    # A swing of the fist for ordinary fights, should the warlord ever stand in one.
    attack = clip(1.0, [
        pos(B, [(0, (0, y, 0)), (0.55, (0, y - 0.1, 0.9)), (1.0, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.35, (-10, 20, 0)), (0.55, (18, -20, 0)), (1.0, (0, 0, 0))]),
        rot(AL, [(0, rest_l), (0.35, (20, 0, -40)), (0.55, (-90, 0, 0)), (1.0, rest_l)]),
    ], [(0.55, "BossAttack")])
    hit = clip(0.4, [
        pos(B, [(0, (0, y, 0)), (0.1, (0, y, -0.3)), (0.4, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.1, (-12, 0, 4)), (0.4, (0, 0, 0))]),
        rot(H, [(0, (0, 0, 0)), (0.1, (-25, 10, 0)), (0.4, (0, 0, 0))]),
    ])
    # Dazed: the hammer hangs, the helmet circles, the body sways.
    confused = clip(1.2, [
        pos(B, [(0, (0, y - 0.2, 0)), (0.6, (0, y - 0.28, 0)), (1.2, (0, y - 0.2, 0))]),
        rot(B, [(0, (10, 0, -7)), (0.3, (14, 0, 0)), (0.6, (10, 0, 7)), (0.9, (6, 0, 0)),
                (1.2, (10, 0, -7))]),
        rot(H, [(0, (20, 0, 18)), (0.3, (28, 0, 0)), (0.6, (20, 0, -18)), (0.9, (10, 0, 0)),
                (1.2, (20, 0, 18))]),
        rot(AL, [(0, (8, 0, -4)), (0.6, (-4, 0, -10)), (1.2, (8, 0, -4))]),
        rot(AR, [(0, (-4, 0, 4)), (0.6, (8, 0, 10)), (1.2, (-4, 0, 4))]),
        rot(LL, [(0, (-14, 0, 0))]),
        rot(LR, [(0, (10, 0, 0))]),
    ])
    # Stunned for good: it reels, drops to its knees and crashes forward; the level is won
    # when the clip ends.
    stun = clip(2.4, [
        pos(B, [(0, (0, y, 0)), (0.4, (0, y, -0.6)), (1.0, (0, y - 0.55, -0.3)),
                (1.6, (0, y - 0.75, 0)), (2.0, (0, 0.6, 0.6)), (2.4, (0, 0.55, 0.7))]),
        rot(B, [(0, (0, 0, 0)), (0.4, (-20, 0, 8)), (1.0, (12, 0, -5)), (1.6, (18, 0, 0)),
                (2.0, (75, 0, 0)), (2.4, (80, 0, 0))]),
        rot(H, [(0, (0, 0, 0)), (0.4, (-30, 0, 0)), (1.0, (25, 0, 15)), (1.6, (30, 0, -10)),
                (2.4, (10, 0, 0))]),
        rot(AL, [(0, rest_l), (0.4, (20, 0, -50)), (1.0, (-10, 0, -20)), (2.0, (-150, 0, -20)),
                 (2.4, (-160, 0, -25))]),
        rot(AR, [(0, rest_r), (0.4, (20, 0, 50)), (1.0, (-10, 0, 20)), (2.0, (-150, 0, 20)),
                 (2.4, (-160, 0, 25))]),
        rot(LL, [(0, (0, 0, 0)), (1.0, (-60, 0, 0)), (1.6, (-95, 0, 0)), (2.4, (-20, 0, 0))]),
        rot(LR, [(0, (0, 0, 0)), (1.0, (-60, 0, 0)), (1.6, (-95, 0, 0)), (2.4, (-20, 0, 0))]),
    ], [(2.4, "Win")])
    return fighter_controller(idle, heavy, attack, hit, confused, stun, 2.6)




# --- the storm titan (level 10) -----------------------------------------------------------------

# Storm-grey stone split by seams of lightning, gilded horns and spikes.
STONE = lit("#3c4058", rim=0.35, smooth=0.25)
STONE_DARK = lit("#262a3c", rim=0.25, smooth=0.2)
SPARK = unlit("#3fe0ff")
CORE = unlit("#e6ffff")
GILT = lit("#e6bf5c", rim=0.3, smooth=0.7, emission="#2a1c00")
EYES = unlit("#d8ffff")
TITAN_BODY_Y = 1.9
TITAN_REST_L, TITAN_REST_R = (-6, 0, -10), (-6, 0, 10)


def titan_seams(points):
    """Seams of lightning in the stone: thin bars at (x, y, z, length, turn about z)."""
    return [part("Box", size=(length, 0.09, 0.06), position=(x, y, z), rotation=(0, 0, turn))
            for x, y, z, length, turn in points]


def titan_arm(side):
    s = -1 if side == "L" else 1
    seams = titan_seams([(0.2 * s, -0.5, 0.5, 0.6, 70), (-0.1 * s, -1.4, 0.55, 0.5, -60)])
    return limb("Arm" + side, None, (1.75 * s, 2.05, 0.1), 3.0,
                capsule_collider((0, -1.0, 0), 0.55, 2.3), "titanBody", [
                    shape("Upper", prim("Capsule", radius=0.58, height=1.5), STONE,
                          position=(0, -0.6, 0)),
                    shape("Forearm", prim("Cylinder", radius=0.5, topRadius=0.62, height=1.0,
                                          segments=9), STONE_DARK, position=(0, -1.45, 0.05),
                          rotation=(180, 0, 0)),
                    # A boulder of a fist, its knuckles crackling.
                    shape("Fist", prim("Sphere", radius=0.78, segments=10, rings=7), STONE,
                          position=(0, -2.2, 0.08), scale=(1.0, 0.9, 1.05)),
                    shape("Knuckles", prim("RoundedBox", size=(1.0, 0.2, 0.2), radius=0.08),
                          SPARK, position=(0, -2.05, 0.78)),
                    node("Seams", [renderer(prim("Compound", parts=seams), [SPARK], False)]),
                ], rotation=TITAN_REST_L if side == "L" else TITAN_REST_R)


def titan_leg(side):
    s = -1 if side == "L" else 1
    return limb("Leg" + side, None, (0.85 * s, 0.1, 0), 3.0,
                capsule_collider((0, -0.95, 0), 0.5, 1.8), "titanBody", [
                    shape("Thigh", prim("Capsule", radius=0.56, height=1.3), STONE_DARK,
                          position=(0, -0.55, 0)),
                    shape("Shin", prim("Cylinder", radius=0.5, topRadius=0.42, height=0.8,
                                       segments=9), STONE, position=(0, -1.3, 0.05)),
                    shape("Foot", prim("RoundedBox", size=(0.95, 0.42, 1.2), radius=0.16),
                          STONE_DARK, position=(0, -1.78, 0.16)),
                ])


def titan_horn(s):
    """A gilded horn sweeping out of the brow and up, in three narrowing pieces."""
    return node("Horn" + ("L" if s < 0 else "R"), [renderer(prim("Compound", parts=[
        part("Cone", radius=0.24, height=0.7, position=(0.3 * s, 0.05, 0),
             rotation=(0, 0, -80 * s)),
        part("Cone", radius=0.17, height=0.6, position=(0.62 * s, 0.3, 0),
             rotation=(0, 0, -35 * s)),
        part("Cone", radius=0.1, height=0.5, position=(0.74 * s, 0.72, 0), rotation=(0, 0, 5 * s)),
    ]), [GILT])], position=(0.35 * s, 0.3, 0.05))


def titan_head():
    return limb("Head", None, (0, 2.15, 0.75), 2.0, {"type": "SphereCollider", "radius": 0.55},
                "titanBody", [
                    shape("Skull", prim("RoundedBox", size=(1.05, 0.85, 0.95), radius=0.32),
                          STONE),
                    shape("Brow", prim("RoundedBox", size=(1.15, 0.22, 0.35), radius=0.08),
                          STONE_DARK, position=(0, 0.2, 0.38), rotation=(-10, 0, 0)),
                    shape("EyeL", prim("Sphere", radius=0.1, segments=8, rings=5), EYES,
                          position=(-0.24, 0.07, 0.47), scale=(1.4, 0.7, 0.6)),
                    shape("EyeR", prim("Sphere", radius=0.1, segments=8, rings=5), EYES,
                          position=(0.24, 0.07, 0.47), scale=(1.4, 0.7, 0.6)),
                    shape("Jaw", prim("RoundedBox", size=(0.95, 0.35, 0.75), radius=0.12),
                          STONE_DARK, position=(0, -0.4, 0.15)),
                    shape("Maw", prim("Box", size=(0.7, 0.08, 0.05)), SPARK,
                          position=(0, -0.22, 0.52)),
                    titan_horn(-1), titan_horn(1),
                ])


def titan_prefab():
    # Gilded spikes along the back and on the shoulder boulders.
    spikes = []
    for k, (y, z, lean, size) in enumerate(((2.15, -0.85, -35, 0.55), (1.5, -1.0, -50, 0.5),
                                             (0.85, -0.95, -60, 0.4))):
        spikes.append(part("Cone", radius=0.3 * size / 0.5, height=1.4 * size / 0.5,
                           position=(0, y, z), rotation=(lean, 0, 0)))
    for s in (-1, 1):
        spikes += [part("Cone", radius=0.3, height=1.1, position=(1.55 * s, 2.75, -0.15),
                        rotation=(-10, 0, -25 * s)),
                   part("Cone", radius=0.22, height=0.8, position=(2.0 * s, 2.45, 0.2),
                        rotation=(10, 0, -60 * s))]
    seams = titan_seams([(-0.55, 1.75, 0.93, 0.8, 35), (0.6, 1.6, 0.95, 0.9, -40),
                          (-0.3, 0.85, 0.98, 0.7, -20), (0.45, 0.75, 0.95, 0.6, 50),
                          (0.0, 2.25, 0.85, 0.5, 5)])
    body = limb("Body", "titanBody", (0, TITAN_BODY_Y, 0), 14,
                box_collider((0, 1.25, 0), (3.0, 2.3, 1.9)), None, [
                    # A hunched trunk: wide at the shoulders, the head sunk between them.
                    shape("Chest", prim("RoundedBox", size=(3.0, 2.0, 1.9), radius=0.55), STONE,
                          position=(0, 1.45, 0), rotation=(14, 0, 0)),
                    shape("Belly", prim("Sphere", radius=1.1, segments=14, rings=9), STONE_DARK,
                          position=(0, 0.45, 0.05), scale=(1.15, 0.75, 0.9)),
                    # The storm's heart showing through the split chest.
                    shape("Core", prim("Sphere", radius=0.42, segments=14, rings=9), CORE,
                          position=(0, 1.3, 0.93), scale=(1, 1.15, 0.45)),
                    shape("CoreRim", prim("Torus", radius=0.5, tube=0.1, segments=14), SPARK,
                          position=(0, 1.3, 0.95), rotation=(90, 0, 0)),
                    shape("ShoulderL", prim("Sphere", radius=0.9, segments=10, rings=7), STONE,
                          position=(-1.55, 2.1, 0), scale=(1.0, 0.85, 1.0)),
                    shape("ShoulderR", prim("Sphere", radius=0.9, segments=10, rings=7), STONE,
                          position=(1.55, 2.1, 0), scale=(1.0, 0.85, 1.0)),
                    shape("Girdle", prim("Torus", radius=1.05, tube=0.13, segments=22), SPARK,
                          position=(0, 0.2, 0), scale=(1.12, 1, 0.85)),
                    node("Spikes", [renderer(prim("Compound", parts=spikes), [GILT])]),
                    node("Seams", [renderer(prim("Compound", parts=seams), [SPARK], False)]),
                    node("Sparks", [particles(
                        duration=1, looping=True, playOnAwake=True, startLifetime=[0.3, 0.7],
                        startSpeed=[1.5, 3.5], startSize=[0.06, 0.14], startColor="#bfffff",
                        rateOverTime=24, shape={"type": "box", "box": [3.2, 0.4, 1.4]},
                        sizeOverLifetime={"start": 1, "end": 0}, simulationSpace="world",
                        maxParticles=40,
                        colorOverLifetime={"keys": [{"t": 0, "color": "#ffffff"},
                                                    {"t": 1, "color": "#3fd8ff00"}]})],
                        position=(0, 2.6, -0.2), rotation=(-90, 0, 0)),
                    titan_head(), titan_arm("L"), titan_arm("R"), titan_leg("L"), titan_leg("R"),
                ])
    glow = shape("Glow", prim("Cylinder", radius=2.1, height=0.02, segments=24),
                 unlit("#2a305066", True), position=(0, 0.03, 0), shadows=False)
    # Above the knees, as the warlord's: the slam's ray leaves a unit over the feet. Taller than
    # the warlord: the camera stands higher and farther back when it takes over.
    return fighter("Storm Titan", "titan", capsule_collider((0, 3.25, 0), 1.55, 3.6),
                   "animators/StormTitan.json",
                   [body, wind_lines([0.12, 0.24], [4.0, 4.2, 0.4], (0, 2.4, -1.0)), glow],
                   cameraOffset=[0, 8, -12])


def titan_controller():
    B, H, AL, AR, LL, LR = "Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    y = TITAN_BODY_Y
    rl, rr = TITAN_REST_L, TITAN_REST_R
    # Slow, heavy breathing; the fists swing a little, the head sways.
    idle = clip(2.0, [
        pos(B, [(0, (0, y, 0)), (1.0, (0, y - 0.1, 0.05)), (2.0, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (1.0, (5, -4, 0)), (2.0, (0, 0, 0))]),
        rot(AL, [(0, rl), (1.0, (-14, 0, -14)), (2.0, rl)]),
        rot(AR, [(0, rr), (1.0, (-2, 0, 14)), (2.0, rr)]),
        rot(H, [(0, (0, 0, 0)), (1.0, (-6, 8, 0)), (2.0, (0, 0, 0))]),
    ])
    # Both fists go up behind the horns and come down together in front: quicker than the
    # warlord's hammer, the blow lands 0.65 s after the titan has turned.
    heavy = clip(1.25, [
        pos(B, [(0, (0, y, 0)), (0.45, (0, y + 0.25, -0.3)), (0.65, (0, y - 0.55, 1.1)),
                (0.9, (0, y - 0.55, 1.05)), (1.25, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.45, (-22, 0, 0)), (0.65, (34, 0, 0)), (0.9, (32, 0, 0)),
                (1.25, (0, 0, 0))]),
        rot(AL, [(0, rl), (0.45, (-200, 0, 22)), (0.65, (-75, 0, 18)), (0.9, (-72, 0, 18)),
                 (1.25, rl)]),
        rot(AR, [(0, rr), (0.45, (-200, 0, -22)), (0.65, (-75, 0, -18)), (0.9, (-72, 0, -18)),
                 (1.25, rr)]),
        rot(H, [(0, (0, 0, 0)), (0.45, (-25, 0, 0)), (0.65, (15, 0, 0)), (1.25, (0, 0, 0))]),
        rot(LL, [(0, (0, 0, 0)), (0.65, (-30, 0, -6)), (0.9, (-30, 0, -6)), (1.25, (0, 0, 0))]),
        rot(LR, [(0, (0, 0, 0)), (0.65, (-30, 0, 6)), (0.9, (-30, 0, 6)), (1.25, (0, 0, 0))]),
    ], [(0.65, "Heavy")])
    # A backhand of the right fist, for an ordinary fight.
    attack = clip(1.0, [
        pos(B, [(0, (0, y, 0)), (0.55, (0, y - 0.1, 0.8)), (1.0, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.35, (-8, -25, 0)), (0.55, (15, 25, 0)), (1.0, (0, 0, 0))]),
        rot(AR, [(0, rr), (0.35, (10, 0, 60)), (0.55, (-85, 0, -10)), (1.0, rr)]),
    ], [(0.55, "BossAttack")])
    hit = clip(0.45, [
        pos(B, [(0, (0, y, 0)), (0.12, (0, y + 0.05, -0.35)), (0.45, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.12, (-14, 0, -5)), (0.45, (0, 0, 0))]),
        rot(H, [(0, (0, 0, 0)), (0.12, (-28, -12, 0)), (0.45, (0, 0, 0))]),
    ])
    # Dazed: it sags onto its knuckles and the horned head rolls.
    confused = clip(1.4, [
        pos(B, [(0, (0, y - 0.35, 0.2)), (0.7, (0, y - 0.45, 0.25)), (1.4, (0, y - 0.35, 0.2))]),
        rot(B, [(0, (20, 0, -6)), (0.35, (24, 0, 0)), (0.7, (20, 0, 6)), (1.05, (16, 0, 0)),
                (1.4, (20, 0, -6))]),
        rot(H, [(0, (15, 0, 22)), (0.35, (25, 0, 0)), (0.7, (15, 0, -22)), (1.05, (5, 0, 0)),
                (1.4, (15, 0, 22))]),
        rot(AL, [(0, (-22, 0, -6)), (0.7, (-30, 0, -12)), (1.4, (-22, 0, -6))]),
        rot(AR, [(0, (-30, 0, 6)), (0.7, (-22, 0, 12)), (1.4, (-30, 0, 6))]),
        rot(LL, [(0, (-25, 0, -8))]),
        rot(LR, [(0, (-25, 0, 8))]),
    ])
    # Beaten: it staggers back, sinks to one knee and topples onto its back with a crash; the
    # level is won when the clip ends.
    stun = clip(2.6, [
        pos(B, [(0, (0, y, 0)), (0.45, (0, y, -0.7)), (1.1, (0, y - 0.6, -0.5)),
                (1.7, (0, y - 0.8, -0.6)), (2.2, (0, 0.8, -1.4)), (2.6, (0, 0.75, -1.5))]),
        rot(B, [(0, (0, 0, 0)), (0.45, (-22, 0, -8)), (1.1, (10, 0, 6)), (1.7, (6, 0, -4)),
                (2.2, (-80, 0, 0)), (2.6, (-84, 0, 0))]),
        rot(H, [(0, (0, 0, 0)), (0.45, (-35, 0, 0)), (1.1, (25, 0, -15)), (1.7, (20, 0, 12)),
                (2.6, (-10, 0, 0))]),
        rot(AL, [(0, rl), (0.45, (25, 0, -55)), (1.1, (-20, 0, -25)), (2.2, (-120, 0, -60)),
                 (2.6, (-130, 0, -70))]),
        rot(AR, [(0, rr), (0.45, (25, 0, 55)), (1.1, (-20, 0, 25)), (2.2, (-120, 0, 60)),
                 (2.6, (-130, 0, 70))]),
        rot(LL, [(0, (0, 0, 0)), (1.1, (-70, 0, 0)), (1.7, (-90, 0, 0)), (2.6, (-100, 0, -10))]),
        rot(LR, [(0, (0, 0, 0)), (1.1, (-10, 0, 0)), (1.7, (-20, 0, 0)), (2.6, (-95, 0, 10))]),
    ], [(2.6, "Win")])
    return fighter_controller(idle, heavy, attack, hit, confused, stun, 3.0)


# --- what both boss levels share -----------------------------------------------------------------

FIGHT_Z = 8.0  # the runner dashes through the gate onto the arena
CIRCLE = 4.5  # the runner circles its boss this far out
DECOR_R = 16.5  # columns and spires stand outside the circle the evade camera takes


DEMON_COLOURS = {"Fire": "#ff7a1a", "Water": "#2f8fe0", "Lightning": "#fff04a", "Rock": "#9a6a3a",
                 "Snake": "#1fa862", "Heart": "#ff5a9a"}


def element_colour(element):
    if element not in DEMON_COLOURS:
        raise SystemExit("no demon colour for the element %r: add it to DEMON_COLOURS" % element)
    return DEMON_COLOURS[element]


POWER_INDEX = {"Fire": 0, "Water": 1, "Rock": 2, "Wind": 3, "Cloud": 4, "Lightning": 5,
               "Note": 6, "Bug": 7, "Snake": 8, "Heart": 9}


def sky_and_light(sky, fog, fog_range, ambient, ambient_ground, sun_rotation, sun_colour,
                  intensity, shadow_strength):
    return [
        node("Render Settings", [{
            "type": "RenderSettings", "skybox": sky, "fog": True, "fogColor": fog,
            "fogStartDistance": fog_range[0], "fogEndDistance": fog_range[1],
            "ambientColor": ambient, "ambientGroundColor": ambient_ground}]),
        node("Sun", [{"type": "Light", "color": sun_colour, "intensity": intensity,
                      "shadows": True, "shadowStrength": shadow_strength, "shadowDistance": 45}],
             rotation=sun_rotation),
    ]


def rig_and_runner(speed, fight, boss_name, icon):
    """The shared camera rig and runner, set for this boss level: its speed, its fight's
    settings and the boss's name and face on the fight bars."""
    bars = "Runner/Fight Bars/Enemy/"
    runner = [
        {"path": "Runner", "type": "Player",
         "fields": {"finishTrigger": ref("finish"), "isBossLevel": True}},
        {"path": bars + "Name", "type": "Text", "fields": {"text": boss_name}},
        {"path": bars + "Icon", "type": "Image", "fields": {"color": icon["face"]}},
        {"path": bars + "Icon/Eye L", "type": "Image", "fields": {"color": icon["eyes"]}},
        {"path": bars + "Icon/Eye R", "type": "Image", "fields": {"color": icon["eyes"]}},
        {"path": bars + "Icon/Horn L", "type": "Image", "fields": {"color": icon["horns"]}},
        {"path": bars + "Icon/Horn R", "type": "Image", "fields": {"color": icon["horns"]}},
    ]
    if speed is not None:
        runner.append({"path": "Runner", "type": "PlayerMovement",
                       "fields": {"ForwardSpeed": speed}})
    if fight:
        runner.append({"path": "Runner", "type": "BossFight", "fields": fight})
    return [
        {"prefab": "prefabs/level/CameraRig.json", "name": "Camera Rig", "overrides": [
            {"path": "Main Camera", "type": "CameraFollow",
             "fields": {"target": ref("start/Runner")}}]},
        {"prefab": "prefabs/level/Runner.json", "name": "Runner Start", "id": "start",
         "overrides": runner},
    ]


def finish_trigger(finish_z):
    return node("Finish Trigger", [
        box_collider((0, 2, 0), (8, 4, 3), trigger=True),
        {"type": "FinishTrigger", "mainTrigger": ref("finish/Landing"),
         "toFightPosition": ref("finish/Fight Position"),
         "cameraFinishPosition1": ref("finish/Camera 1"),
         "cameraFinishPosition2": ref("finish/Camera 2"),
         "cameraFinishPosition3": ref("finish/Camera 3")},
    ], [node("Fight Position", position=(0, 0, FIGHT_Z)),
        node("Landing", position=(0, 0, FIGHT_Z + 1)),
        node("Camera 1", position=(12, 5.5, FIGHT_Z + 2)),
        node("Camera 2", position=(0, 5.4, FIGHT_Z - 6)),
        # Where the follow camera already is, so the closing move is only a small turn and a
        # swipe in the first evade window is not misread while the camera travels.
        node("Camera 3", position=(0, 7.5, FIGHT_Z - 8.5))], position=(0, 0, finish_z),
        id="finish")


def platforms(count):
    return [{"prefab": "prefabs/track/Platform.json", "name": "Platform %d" % (i + 1),
             "id": "p%d" % (i + 1), "position": [0, 0, 10 + 20 * i]} for i in range(count)]


def decoration(count, track_end, rest, lit_keys):
    return node("Decoration", [{
        "type": "GameManager", "startPosZ": 0, "endPosZ": track_end,
        "meshRenderer": [ref("p%d" % (i + 1)) for i in range(count)],
        "platformGradient": gradient(rest), "colorGradient": gradient(lit_keys)}])


def run_objects(table):
    """The run from its table: (what, z, ...) rows, named in order of appearance."""
    out, counts = [], {}

    def name(kind):
        counts[kind] = counts.get(kind, 0) + 1
        return "%s %d" % (kind, counts[kind])

    for row in table:
        kind, z = row[0], row[1]
        if kind == "orb":
            element, x = row[2], row[3]
            out.append({"prefab": "prefabs/track/%sPowerUp.json" % element, "name": name(element),
                        "position": [x, 0, z]})
        elif kind == "portals":
            gates = row[2]
            n = counts.get("Portals", 0) + 1
            ids = ["gate%d%s" % (n, "abc"[k]) for k in range(len(gates))]
            kids = []
            for k, (element, x) in enumerate(gates):
                kids.append({"prefab": "prefabs/track/%sPortal.json" % element,
                             "name": "%s Portal" % element, "id": ids[k], "position": [x, 0, 0],
                             "overrides": [{"type": "Portal", "fields": {"disablePortals": [
                                 ref(i) for i in ids if i != ids[k]]}}]})
            out.append(node(name("Portals"), children=kids, position=(0, 0, z)))
        elif kind == "demon" and row[2] is None:  # the swamp's own, as the prefab has it
            out.append({"prefab": "prefabs/track/SwampDemon.json", "name": name("Demon"),
                        "position": [row[3], 0, z]})
        elif kind == "demon":
            element, x = row[2], row[3]
            c = element_colour(element)
            out.append({"prefab": "prefabs/track/SwampDemon.json", "name": name(element + " Demon"),
                        "position": [x, 0, z], "overrides": [
                            {"path": "Demon", "type": "SwampDemon",
                             "fields": {"powerType": POWER_INDEX[element]}},
                            {"path": "Demon/Body", "type": "MeshRenderer", "fields": {"materials": [
                                {"mainColor": "_DemonMainColor",
                                 "colors": {"_DemonMainColor": c, "_BaseColor": c},
                                 "floats": {"_Rim": 0.3}}]}},
                            {"path": "Demon/Body/HandL", "type": "MeshRenderer",
                             "fields": {"materials": [{"colors": {"_BaseColor": c}}]}},
                            {"path": "Demon/Body/HandR", "type": "MeshRenderer",
                             "fields": {"materials": [{"colors": {"_BaseColor": c}}]}}]})
        elif kind == "blade":
            x, move = row[2], row[3]
            o = {"prefab": "prefabs/track/SpinningBlade.json", "name": name("Blade"),
                 "position": [x, 0, z]}
            if move is None:  # standing still, spinning where it is
                o["overrides"] = [{"path": "Slot", "active": False},
                                  {"type": "Obstacle1", "fields": {"movable": False}}]
            else:
                o["overrides"] = [{"type": "Obstacle1", "fields": {"moveTime": move}}]
            out.append(o)
        elif kind == "saw":
            out.append({"prefab": "prefabs/track/RailSaw.json", "name": name("Saw"),
                        "position": [0, 0, z],
                        "overrides": [{"type": "ObstacleSaw", "fields": {"moveTime": row[2]}}]})
        elif kind == "pendulum":
            out.append({"prefab": "prefabs/track/Pendulum.json", "name": name("Pendulum"),
                        "position": [0, 0, z],
                        "overrides": [{"type": "Obstacle2", "fields": {"animationTime": row[2]}}]})
        else:
            raise SystemExit("unknown run row " + repr(row))
    return node("Run", children=out)


def shifted(objects, dz):
    """The objects moved dz along the track: a set laid out on the level, as a prefab placed
    dz back."""
    out = []
    for o in objects:
        o = dict(o)
        p = list(o.get("position", [0, 0, 0]))
        p[2] = r(p[2] + dz)
        o["position"] = p
        out.append(o)
    return out


def ring(count, radius, centre_z, start_deg, track_end, keep_out=8):
    """Points on a circle round the boss, leaving the way in from the track open."""
    out = []
    for k in range(count):
        a = math.radians(start_deg + 360.0 / count * k)
        x, z = math.sin(a) * radius, centre_z + math.cos(a) * radius
        if z < track_end and abs(x) < keep_out:
            continue
        out.append((k, r(x), r(z)))
    return out


# --- level 5: the warlord's temple arena on a jade lake, on a clear day ---------------------------

L5_FINISH = 96.0  # the gate, on the last platform of the run
L5_TRACK_END = 100.0
L5_BOSS_Z = L5_FINISH + FIGHT_Z + CIRCLE
L5_ARENA_R = 9.5
L5_PLATFORMS = 5

# A short first taste of the boss: one Fire chain into a portal pair, a demon, one blade.
L5_RUN = [
    ("orb", 20, "Fire", 0), ("orb", 23, "Fire", 0), ("orb", 26, "Fire", 0),
    ("portals", 40, [("Fire", -1.6), ("Water", 1.6)]),
    ("demon", 56, None, 0),
    ("orb", 66, "Fire", 2), ("orb", 69, "Fire", 2),
    ("blade", 80, -2, 1.6),
]


def level5():
    arena_c = L5_BOSS_Z + 1.0
    # The columns stand in the lake well outside the arena: the camera circles the warlord
    # about 13 units out at the runner's back during the evades and must see past them.
    pillars = []
    for k, x, z in ring(12, DECOR_R, L5_BOSS_Z, 15, L5_TRACK_END):
        kids = [shape("Column", prim("Cylinder", radius=0.55, height=10, segments=14),
                      "Arena_Marble", position=(0, 5, 0)),
                shape("Capital", prim("RoundedBox", size=(1.6, 0.5, 1.6), radius=0.1),
                      "Arena_Gold", position=(0, 10.2, 0))]
        if k % 2 == 0:
            kids.append(node("Flame", [particles(
                duration=1, looping=True, playOnAwake=True, startLifetime=[0.4, 0.8],
                startSpeed=[1, 2.5], startSize=[0.3, 0.7], startColor="#ffb23a", rateOverTime=30,
                shape={"type": "cone", "radius": 0.35, "angle": 12},
                sizeOverLifetime={"start": 1, "end": 0}, simulationSpace="world",
                maxParticles=40,
                colorOverLifetime={"keys": [{"t": 0, "color": "#fff0a0"},
                                            {"t": 1, "color": "#ff4a1a00"}]})],
                position=(0, 10.5, 0), rotation=(-90, 0, 0)))
        pillars.append(node("Pillar %d" % (k + 1), children=kids, position=(x, -3, z)))
    arena = node("Arena", [
        renderer(prim("Compound", parts=[
            part("Cylinder", radius=L5_ARENA_R, height=1.0, segments=40, position=(0, -0.5, 0)),
            part("Cylinder", radius=L5_ARENA_R - 0.6, height=0.06, segments=40,
                 position=(0, 0.0, 0), slot=1),
            part("Torus", radius=4.5, tube=0.12, segments=40, position=(0, 0.04, -1.0), slot=2),
            part("Cylinder", radius=L5_ARENA_R + 0.5, topRadius=L5_ARENA_R, height=0.5, segments=40,
                 position=(0, -1.2, 0), slot=2),
        ]), ["Arena_Marble", "Arena_Floor", "Arena_Gold"], shadows=False),
    ], position=(0, 0, arena_c))
    # A plain box under the round floor is the ground the runner stands on.
    arena_ground = node("Arena Ground", [box_collider((0, -0.5, 0), (L5_ARENA_R * 2, 1,
                                                                     L5_ARENA_R * 2))],
                        position=(0, 0, arena_c), tag="Ground")
    bridge = node("Bridge", [renderer(prim("Box", size=(8, 1.0, 4)), ["Arena_Marble"]),
                             box_collider((0, 0, 0), (8, 1.0, 4))],
                  position=(0, -0.52, L5_TRACK_END + 1.5), tag="Ground")
    banners = []
    for k, deg in enumerate((60, 180, 300)):
        a = math.radians(deg)
        x, z = r(math.sin(a) * (DECOR_R + 1)), r(L5_BOSS_Z + math.cos(a) * (DECOR_R + 1))
        banners.append(node("Banner %d" % (k + 1), [renderer(prim("Compound", parts=[
            part("Cylinder", radius=0.12, height=8, position=(0, 4, 0)),
            part("Box", size=(2.2, 3.6, 0.08), position=(0, 5.6, 0.15), slot=1),
            part("Sphere", radius=0.35, position=(0, 5.6, 0.22), scale=(1, 1, 0.3), slot=2),
        ]), ["Arena_Gold", lit("#8a1424", rim=0.2), "Arena_Gold"])], position=(x, 0, z)))
    arena_set = node("Temple Arena", children=shifted(
        [bridge, arena, arena_ground] + pillars + banners, -L5_BOSS_Z))
    track = node("Track", children=platforms(L5_PLATFORMS) + [
        {"prefab": "prefabs/track/FinishGate.json", "name": "Finish", "position": [0, 0, L5_FINISH]},
        finish_trigger(L5_FINISH),
        {"prefab": "prefabs/level/ArenaTemple.json", "name": "Arena",
         "position": [0, 0, L5_BOSS_Z]},
        {"prefab": "prefabs/characters/Boss.json", "name": "Boss", "position": [0, 0, L5_BOSS_Z],
         "rotation": [0, 180, 0]},
    ])
    lake = shape("Jade Lake", prim("Plane", size=(320, 320)), "Arena_Lake",
                 position=(0, -3.0, 80), shadows=False)
    temples = []
    for k in range(6):
        z = 12 + 30 * k
        x = -15 if k % 2 else 15
        temples.append(node("Shrine %d" % (k + 1), [renderer(prim("Compound", parts=[
            part("Cylinder", radius=4, topRadius=3.4, height=3, segments=8),
            part("Box", size=(3.2, 2.4, 3.2), position=(0, 2.7, 0), slot=1),
            part("Cone", radius=2.6, height=1.8, segments=4, position=(0, 4.8, 0),
                 rotation=(0, 45, 0), slot=2),
        ]), ["Arena_Marble", "Arena_Floor", "Arena_Gold"])], position=(x, -2.6, z)))
    return {"objects": sky_and_light(
        "Sky_Day", "#cfeeff", (40, 150), "#b4c8e6", "#5e6a70", (52, -35, 0), "#fff4e0", 1.1, 0.55)
        + rig_and_runner(None, None, "WARLORD",
                         {"face": "#565b70", "eyes": "#ff3a1a", "horns": "#c0182a"})
        + [track,
           decoration(L5_PLATFORMS, L5_TRACK_END,
                      [(0, "#9be7d8"), (0.5, "#8fc6ff"), (1, "#c9a8ff")],
                      [(0, "#ffd23f"), (1, "#ff8f3f")]),
           {"prefab": "prefabs/level/SceneryTemple.json", "name": "Scenery"},
           run_objects(L5_RUN)]}, {
        "prefabs/level/ArenaTemple.json": {"object": arena_set},
        "prefabs/level/SceneryTemple.json": {"object": node("Temple Scenery",
                                                            children=[lake] + temples)}}


ARENA_MATERIALS = {
    "Arena_Marble": {"shader": "Lit", "colors": {"_BaseColor": "#ece6da"},
                     "floats": {"_Smoothness": 0.5}},
    "Arena_Floor": {"shader": "Lit", "colors": {"_BaseColor": "#b9d7d0"},
                    "floats": {"_Smoothness": 0.6}},
    "Arena_Gold": {"shader": "Lit", "colors": {"_BaseColor": "#e0b13a",
                                              "_EmissionColor": "#2a1c00"},
                   "floats": {"_Smoothness": 0.8}},
    "Arena_Lake": {"shader": "Lit", "colors": {"_BaseColor": "#2fa89a"},
                   "floats": {"_Smoothness": 0.8, "_Rim": 0.3}},
}


# --- level 10: the storm titan's citadel above the clouds, at dawn --------------------------------

L10_PLATFORMS = 20
L10_TRACK_END = 20.0 * L10_PLATFORMS
L10_FINISH = L10_TRACK_END - 4
L10_BOSS_Z = L10_FINISH + FIGHT_Z + CIRCLE
L10_ARENA_R = 10.0
L10_SPEED = 10.0  # the fastest runner of the game (7 on the first level, 9.5 on level 9)

# The last and hardest run: four times level 5's length, the fastest, a hazard every 10 units.
# Two Lightning rage chains must be steered for. The first drifts left into the Lightning portal,
# and the rage that follows smashes through the first gauntlet (three of its four orbs will do).
# After it the runner dodges on its own and gathers Lightning again on the left, past Fire decoys
# on the right, then crosses the track to the Lightning portal on the right to rage through the
# second gauntlet. The last stretch to the gate is dodged on foot, at full speed. Running straight
# takes neither chain and meets the first saw.
L10_RUN = [
    ("orb", 16, "Lightning", 0), ("orb", 21, "Lightning", -1.0), ("orb", 26, "Lightning", -2.0),
    ("orb", 31, "Lightning", -2.6),
    ("portals", 40, [("Lightning", -2.7), ("Fire", 0), ("Water", 2.7)]),
    # The first gauntlet, smashed in rage (or dodged by a runner who missed the chain).
    ("saw", 58, 1.1),
    ("pendulum", 69, 1.1),
    ("blade", 80, -2.5, None), ("blade", 80, 2.5, None),
    ("saw", 91, 1.0),
    ("blade", 102, 0, 1.2),
    ("pendulum", 113, 1.0),
    ("saw", 124, 1.0),
    ("blade", 135, 1.5, 1.1),
    ("pendulum", 146, 0.95),
    # On foot again: dodge, and gather Lightning on the left, not Fire on the right.
    ("demon", 164, "Lightning", 0),
    ("blade", 175, 2.5, None),
    ("orb", 184, "Lightning", -2.2), ("orb", 187, "Lightning", -2.2),
    # The Fire decoys lie between two standing blades.
    ("orb", 184, "Fire", 2.2), ("orb", 187, "Fire", 2.2),
    ("blade", 197, 2.5, None),
    ("pendulum", 208, 0.95),
    ("orb", 217, "Lightning", 1.8),
    ("portals", 228, [("Lightning", -1.6), ("Water", 1.6)]),
    # The second gauntlet, smashed in rage.
    ("saw", 248, 0.9),
    ("blade", 258, 0, 1.0),
    ("pendulum", 268, 0.9),
    ("saw", 278, 0.9),
    ("blade", 288, -2.5, None), ("blade", 288, 2.5, None),
    ("saw", 298, 0.9),
    ("pendulum", 308, 0.9),
    ("blade", 318, 1.0, 1.0),
    ("saw", 328, 0.85),
    ("pendulum", 338, 0.85),
    # The last stretch, on foot at full speed.
    ("blade", 352, -0.5, 0.9),
    ("saw", 362, 0.85),
    ("pendulum", 372, 0.85),
    ("blade", 382, -2.5, None), ("blade", 382, 2.5, None),
    ("saw", 390, 0.8),
]

# The titan's fight is quicker and longer than the warlord's: it turns on the runner in three
# quarters of a second, a swipe must come within three quarters of a second of the window
# opening, and it takes five leaps, not three, before it is dazed.
L10_FIGHT = {"timeToRotate": 0.75, "timeToEvade": 0.75, "evadeCounts": 5}


def puff(name, x, y, z, size, turn):
    """A heap of cloud: a few round billows."""
    return node(name, [renderer(prim("Compound", parts=[
        part("Sphere", radius=size, segments=12, rings=8, scale=(1.3, 0.7, 1.0)),
        part("Sphere", radius=size * 0.75, segments=12, rings=8, position=(size * 1.1, -0.2, 0.3),
             scale=(1.2, 0.7, 1.0)),
        part("Sphere", radius=size * 0.6, segments=12, rings=8,
             position=(-size * 1.0, -0.3, -0.4), scale=(1.2, 0.7, 1.0)),
    ]), ["Citadel_Puff"], False)], position=(x, y, z), rotation=(0, turn, 0))


def islet(name, x, y, z, radius, tower):
    """A rock floating over the clouds, its underside a long point, a ruined tower on top."""
    kids = [shape("Top", prim("Cylinder", radius=radius, height=0.8, segments=9), "Citadel_Stone",
                  position=(0, -0.4, 0), shadows=False),
            shape("Grass", prim("Cylinder", radius=radius * 0.92, height=0.12, segments=9),
                  "Citadel_Moss", position=(0, 0.02, 0), shadows=False),
            shape("Root", prim("Cone", radius=radius, height=radius * 1.8, segments=9),
                  "Citadel_StoneDark", position=(0, -0.8 - radius * 0.9, 0), rotation=(180, 0, 0),
                  shadows=False)]
    if tower:
        h = radius * 1.6
        kids += [shape("Tower", prim("Cylinder", radius=radius * 0.3, height=h, segments=10),
                       "Citadel_Marble", position=(0, h / 2, 0), shadows=False),
                 shape("Cap", prim("Cone", radius=radius * 0.38, height=radius * 0.6,
                                   segments=10), "Citadel_Gold", position=(0, h + radius * 0.3, 0),
                       shadows=False)]
    return node(name, children=kids, position=(x, y, z))


def rod(name, x, z, height, sparks):
    """A lightning rod of the citadel: a stone obelisk with a gold point."""
    kids = [shape("Shaft", prim("Box", size=(0.9, height, 0.9)), "Citadel_Marble",
                  position=(0, height / 2, 0)),
            shape("Band", prim("Box", size=(1.0, 0.25, 1.0)), "Citadel_Gold",
                  position=(0, height * 0.7, 0)),
            shape("Point", prim("Cone", radius=0.5, height=1.6, segments=4), "Citadel_Gold",
                  position=(0, height + 0.8, 0), rotation=(0, 45, 0))]
    if sparks:
        kids.append(node("Sparks", [particles(
            duration=1, looping=True, playOnAwake=True, startLifetime=[0.2, 0.5],
            startSpeed=[2, 5], startSize=[0.1, 0.25], startColor="#bfffff", rateOverTime=26,
            shape={"type": "sphere", "radius": 0.3}, sizeOverLifetime={"start": 1, "end": 0},
            simulationSpace="world", maxParticles=30,
            colorOverLifetime={"keys": [{"t": 0, "color": "#ffffff"},
                                        {"t": 1, "color": "#3fd8ff00"}]})],
            position=(0, height + 1.7, 0)))
    return node(name, children=kids, position=(x, -3.0, z))


def level10():
    arena_c = L10_BOSS_Z + 1.0
    arena = node("Arena", [
        renderer(prim("Compound", parts=[
            part("Cylinder", radius=L10_ARENA_R, height=1.2, segments=12, position=(0, -0.6, 0)),
            part("Cylinder", radius=L10_ARENA_R - 0.7, height=0.06, segments=12,
                 position=(0, 0.0, 0), slot=1),
            # A ring of lightning the runner circles on, and the titan's own mark under it.
            part("Torus", radius=CIRCLE, tube=0.1, segments=36, position=(0, 0.04, -1.0), slot=2),
            part("Torus", radius=1.6, tube=0.08, segments=24, position=(0, 0.04, -1.0), slot=2),
            part("Cylinder", radius=L10_ARENA_R + 0.6, topRadius=L10_ARENA_R, height=0.6,
                 segments=12, position=(0, -1.4, 0), slot=3),
            # The citadel floats: its rock runs down to a point far below.
            part("Cone", radius=L10_ARENA_R + 0.4, height=16, segments=12, position=(0, -9.7, 0),
                 rotation=(180, 0, 0), slot=4),
        ]), ["Citadel_Stone", "Citadel_Floor", "Citadel_Spark", "Citadel_Gold",
             "Citadel_StoneDark"], shadows=False),
    ], position=(0, 0, arena_c))
    arena_ground = node("Arena Ground", [box_collider((0, -0.5, 0), (L10_ARENA_R * 2, 1,
                                                                      L10_ARENA_R * 2))],
                        position=(0, 0, arena_c), tag="Ground")
    bridge = node("Bridge", [renderer(prim("Compound", parts=[
        part("Box", size=(8, 1.0, 4)),
        part("Box", size=(0.3, 0.08, 4), position=(-3.2, 0.52, 0), slot=1),
        part("Box", size=(0.3, 0.08, 4), position=(3.2, 0.52, 0), slot=1),
    ]), ["Citadel_Marble", "Citadel_Gold"]), box_collider((0, 0, 0), (8, 1.0, 4))],
        position=(0, -0.52, L10_TRACK_END + 1.5), tag="Ground")
    rods = [rod("Rod %d" % (k + 1), x, z, 10 + 3 * (k % 3), k % 2 == 0)
            for k, x, z in ring(10, DECOR_R, L10_BOSS_Z, 18, L10_TRACK_END)]
    arena_set = node("Citadel Arena", children=shifted([bridge, arena, arena_ground] + rods,
                                                       -L10_BOSS_Z))
    track = node("Track", children=platforms(L10_PLATFORMS) + [
        {"prefab": "prefabs/track/FinishGate.json", "name": "Finish",
         "position": [0, 0, L10_FINISH]},
        finish_trigger(L10_FINISH),
        {"prefab": "prefabs/level/ArenaCitadel.json", "name": "Arena",
         "position": [0, 0, L10_BOSS_Z]},
        {"prefab": "prefabs/characters/StormTitan.json", "name": "Storm Titan",
         "position": [0, 0, L10_BOSS_Z], "rotation": [0, 180, 0]},
    ])
    scenery = [shape("Cloud Sea", prim("Plane", size=(520, 680)), "Citadel_Cloud",
                     position=(0, -9.0, 230), shadows=False)]
    # Billows of cloud on both sides, some close under the track, most far out.
    for k in range(33):
        side = -1 if k % 2 else 1
        x = side * (8 + (k * 11) % 30)
        z = k * 13.0
        scenery.append(puff("Cloud %d" % (k + 1), x, -6.5 + (k % 3) * 0.8, z, 2.5 + (k % 4),
                            (k * 47) % 360))
    for k in range(11):
        side = 1 if k % 2 else -1
        scenery.append(islet("Islet %d" % (k + 1), side * (14 + (k % 3) * 6), 1.0 + (k % 4) * 1.5,
                             20 + k * 34, 2.2 + (k % 3) * 0.8, k % 2 == 0))
    # Far away, higher up: the rest of the citadel.
    for k, (x, y, z, rad) in enumerate(((-70, 14, 240, 9), (80, 20, 340, 11), (-55, 26, 470, 12),
                                        (40, 34, 540, 8))):
        scenery.append(islet("Far Islet %d" % (k + 1), x, y, z, rad, True))
    return {"objects": sky_and_light(
        "Citadel_Sky", "#f3d2d8", (40, 170), "#8f8abf", "#b89a9e", (24, -35, 0), "#ffd9b0",
        1.0, 0.55)
        + rig_and_runner(L10_SPEED, L10_FIGHT, "TITAN",
                         {"face": "#4b5066", "eyes": "#d8ffff", "horns": "#e6bf5c"})
        + [track,
           decoration(L10_PLATFORMS, L10_TRACK_END,
                      [(0, "#8e7cc8"), (0.5, "#6f8fd8"), (1, "#d88a6a")],
                      [(0, "#6ff0ff"), (1, "#ffd24a")]),
           {"prefab": "prefabs/level/SceneryCitadel.json", "name": "Scenery"},
           run_objects(L10_RUN)]}, {
        "prefabs/level/ArenaCitadel.json": {"object": arena_set},
        "prefabs/level/SceneryCitadel.json": {"object": node("Citadel Scenery",
                                                             children=scenery)}}


CITADEL_MATERIALS = {
    "Citadel_Sky": {"shader": "Sky", "colors": {"_TopColor": "#4a58b8", "_HorizonColor": "#ffc3a6",
                                               "_BottomColor": "#fbe8ee"},
                    "floats": {"_Exponent": 0.9}},
    "Citadel_Cloud": {"shader": "Lit", "colors": {"_BaseColor": "#f4d4de"},
                      "floats": {"_Smoothness": 0.1, "_Rim": 0.3}},
    "Citadel_Puff": {"shader": "Lit", "colors": {"_BaseColor": "#ffffff"},
                     "floats": {"_Smoothness": 0.05, "_Rim": 0.7}},
    "Citadel_Stone": {"shader": "Lit", "colors": {"_BaseColor": "#7e7a9c"},
                      "floats": {"_Smoothness": 0.3, "_Rim": 0.2}},
    "Citadel_StoneDark": {"shader": "Lit", "colors": {"_BaseColor": "#55506e"},
                          "floats": {"_Smoothness": 0.2, "_Rim": 0.3}},
    "Citadel_Floor": {"shader": "Lit", "colors": {"_BaseColor": "#a9a2c8"},
                      "floats": {"_Smoothness": 0.5}},
    "Citadel_Marble": {"shader": "Lit", "colors": {"_BaseColor": "#f4eef4"},
                       "floats": {"_Smoothness": 0.55}},
    "Citadel_Moss": {"shader": "Lit", "colors": {"_BaseColor": "#9fd39a"},
                     "floats": {"_Smoothness": 0.2}},
    "Citadel_Gold": {"shader": "Lit", "colors": {"_BaseColor": "#e6bf5c",
                                                "_EmissionColor": "#2a1c00"},
                     "floats": {"_Smoothness": 0.8}},
    "Citadel_Spark": {"shader": "Unlit", "colors": {"_BaseColor": "#29c8ff"}},
}


# --- writing ----------------------------------------------------------------------------------


def main():
    write("assets/prefabs/characters/Boss.json", boss_prefab())
    write("assets/animators/Boss.json", boss_controller())
    write("assets/prefabs/characters/StormTitan.json", titan_prefab())
    write("assets/animators/StormTitan.json", titan_controller())
    for name, m in sorted(ARENA_MATERIALS.items()) + sorted(CITADEL_MATERIALS.items()):
        write("assets/materials/%s.json" % name, m)
    for rel, (scene, parts) in (("assets/scenes/Level05.json", level5()),
                                ("assets/scenes/Level10.json", level10())):
        write(rel, scene)
        for part_rel, prefab in parts.items():
            write("assets/" + part_rel, prefab)


if __name__ == "__main__":
    main()
