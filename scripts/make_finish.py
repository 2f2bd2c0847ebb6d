#!/usr/bin/env python3
"""Writes the end of the ordinary levels: the enemy, the finish platform, the wall, the
runner's fight bars and finishing punch, and the level data that puts them in place.

    python3 scripts/make_finish.py      (from the repository root)

Writes (new files, written whole)
    assets/prefabs/characters/Enemy.json   the swamp brute that waits at the end of a level
    assets/animators/Enemy.json            idle, punch back ("BossAttack"), flinch, knocked flying
    assets/animators/Flash.json            the white flash of the finishing punch
    assets/prefabs/track/FinishPlatform.json  runway, eleven multiplier segments and the wall
    assets/prefabs/track/Wall.json         the brick wall with its multiplier sign

Changes in place (only the parts named here; the rest of each file is left alone)
    assets/animators/Runner.json           the punch lunges; the victory strike with its marks
    assets/prefabs/characters/Runner.json  fight components, health bars, flash, punch burst

The flight of a beaten enemy is measured from where it stands: 88 units at no power up to 494
at full power. The platform is laid out in the enemy's own frame (its origin is the enemy's
start), so the wall, which stands 71 to 477 units along it, always meets the enemy 17 units
before its flight would end, and the segment under the wall is the multiplier it shows.
"""

import json
import os

from scene_json import (ROOT, gradient, lit, node, place, r, ref, renderer, shape, unlit, vec,
                        write)


# --- the finish layout, in the enemy's frame -------------------------------------------------

WALL_MIN, WALL_MAX = 71.0, 477.0  # the wall's local z at finale power 0 and 1
SEGMENTS = 11
SEG_LEN = (WALL_MAX - WALL_MIN) / (SEGMENTS - 1)  # 40.6: each wall position sits mid-segment
SEG_FIRST = WALL_MIN  # centre of the first segment
TRACK_END = 10.0  # the run track of an ordinary level ends 10 units past its finish trigger
PLATFORM_END = SEG_FIRST + SEG_LEN * (SEGMENTS - 1) + SEG_LEN / 2  # 497.3
WALL_Y = 2.2  # the wall's origin: the middle of the bricks, where the burst pushes from

# Relative to the finish trigger of an ordinary level.
FIGHT_Z = 4.0  # where the runner fights (already in the levels)
ENEMY_Z = 6.4  # where the enemy waits, facing the runner, a punch away
LANDING_Z = 4.8  # the victory jump lands right in front of the enemy
RUNWAY_START = TRACK_END - ENEMY_Z  # the platform's runway starts where the run track ends
CAMERA1 = (12.0, 5.5, 5.5)  # side view of the duel, turned to (20, -90, 0) by the runner
# Behind the runner, just past the gate's banner, turned to (25, 0, 0): the finishing punch with
# the enemy above it; the dragon comes down into the picture from over the camera.
CAMERA2 = (0.2, 5.0, 0.6)

# --- small builders ---------------------------------------------------------------------------


def prim(primitive, **measures):
    m = {"primitive": primitive}
    for k, v in measures.items():
        m[k] = vec(v) if k == "size" else v
    return m


def part(primitive, slot=0, position=None, rotation=None, scale=None, **measures):
    return place(prim(primitive, **measures), slot, position, rotation, scale)


def rect(pos=None, size=None, anchor_min=None, anchor_max=None, pivot=None):
    c = {"type": "RectTransform"}
    if anchor_min is not None:
        c["anchorMin"] = vec(anchor_min)
    if anchor_max is not None:
        c["anchorMax"] = vec(anchor_max)
    if pivot is not None:
        c["pivot"] = vec(pivot)
    if pos is not None:
        c["anchoredPosition"] = vec(pos)
    if size is not None:
        c["sizeDelta"] = vec(size)
    return c


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(colour, sprite=None, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    c["color"] = colour
    c["raycastTarget"] = False
    c.update(extra)
    return c


def text(value, size, colour="#ffffff", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "bold": True, "color": colour,
         "alignment": "MiddleCenter", "wrap": False, "raycastTarget": False}
    c.update(extra)
    return c


def particles(**fields):
    c = {"type": "ParticleSystem"}
    c.update(fields)
    return c


def kinematic_body(mass):
    return {"type": "Rigidbody", "mass": mass, "isKinematic": True}


def limb(name, id_, position, mass, collider, joint_to, children, rotation=None):
    """A ragdoll part: its own kinematic body, a collider and a joint to the trunk."""
    comps = [kinematic_body(mass), collider]
    comps.append({"type": "ConfigurableJoint", "connectedBody": ref(joint_to)} if joint_to
                 else {"type": "ConfigurableJoint"})
    return node(name, comps, children, position=position, rotation=rotation, id=id_, tag="Boss")


def capsule_collider(center, radius, height):
    return {"type": "CapsuleCollider", "center": vec(center), "radius": radius, "height": height}


def box_collider(center, size, trigger=False):
    c = {"type": "BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    c["center"] = vec(center)
    c["size"] = vec(size)
    return c


# --- clips --------------------------------------------------------------------------------------


def curve(path, prop, keys):
    """keys: [(t, (x, y, z)), ...]"""
    return {"path": path, "property": prop,
            "keys": [{"t": r(t), "value": vec(v)} for t, v in keys]}


def rot(path, keys):
    return curve(path, "localRotation", keys)


def pos(path, keys):
    return curve(path, "localPosition", keys)


def scl(path, keys):
    return curve(path, "localScale", keys)


def clip(length, curves, events=None):
    c = {"length": r(length), "curves": curves}
    if events:
        c["events"] = [{"t": r(t), "function": f} for t, f in events]
    return c


def trigger(name):
    return {"name": name, "type": "trigger"}


def on(param, **cond):
    c = {"param": param}
    c.update(cond)
    return c


def go(frm, to, conditions=None, exit_time=None):
    t = {"from": frm, "to": to}
    if conditions:
        t["conditions"] = conditions
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


# --- the swamp brute (ordinary levels) ----------------------------------------------------------

BRUTE_SKIN = "#5f8f3a"
BRUTE_DARK = "#41682a"
BRUTE_BELLY = "#c8c67c"
IVORY = "#f2e8c9"
BRUTE_BODY_Y = 0.95


def brute_arm(side):
    s = -1 if side == "L" else 1
    return limb("Arm" + side, "enemyArm" + side, (0.95 * s, 1.05, 0), 1.2,
                capsule_collider((0, -0.45, 0), 0.26, 1.1), "enemyBody", [
                    shape("Upper", prim("Capsule", radius=0.27, height=0.95),
                          lit(BRUTE_SKIN, rim=0.25), position=(0, -0.35, 0)),
                    shape("Band", prim("Cylinder", radius=0.29, height=0.14), lit("#6b4a2b"),
                          position=(0, -0.66, 0)),
                    shape("Fist", prim("Sphere", radius=0.36), lit(BRUTE_DARK, rim=0.25),
                          position=(0, -0.92, 0.05)),
                ], rotation=(0, 0, 12 * s))


def brute_leg(side):
    s = -1 if side == "L" else 1
    return limb("Leg" + side, None, (0.42 * s, 0.05, 0), 1.2,
                capsule_collider((0, -0.42, 0), 0.26, 0.85), "enemyBody", [
                    shape("Leg", prim("Capsule", radius=0.28, height=0.8), lit(BRUTE_SKIN, rim=0.2),
                          position=(0, -0.38, 0)),
                    shape("Foot", prim("RoundedBox", size=(0.5, 0.22, 0.68), radius=0.09),
                          lit(BRUTE_DARK), position=(0, -0.89, 0.12)),
                ])


def brute_head():
    eyes = []
    for s, n in ((-1, "L"), (1, "R")):
        eyes += [
            shape("Eye" + n, prim("Sphere", radius=0.1),
                  lit("#ffe23a", emission="#6a5a00"), position=(0.19 * s, 0.08, 0.44)),
            shape("Pupil" + n, prim("Sphere", radius=0.045), lit("#1a1a22"),
                  position=(0.19 * s, 0.08, 0.535)),
            shape("Horn" + n, prim("Cone", radius=0.15, height=0.65), lit(IVORY, rim=0.2),
                  position=(0.42 * s, 0.38, -0.02), rotation=(0, 0, -38 * s)),
            shape("Tusk" + n, prim("Cone", radius=0.07, height=0.3), lit(IVORY),
                  position=(0.25 * s, -0.1, 0.46), rotation=(-12, 0, 0)),
        ]
    return limb("Head", None, (0, 1.5, 0.12), 1.5, {"type": "SphereCollider", "radius": 0.5},
                "enemyBody", [
                    shape("Skull", prim("Sphere", radius=0.5, segments=20, rings=12),
                          lit(BRUTE_SKIN, rim=0.3), scale=(1.15, 0.92, 1.0)),
                    shape("Jaw", prim("RoundedBox", size=(0.86, 0.32, 0.6), radius=0.12),
                          lit(BRUTE_DARK), position=(0, -0.26, 0.16)),
                    shape("Brow", prim("RoundedBox", size=(0.66, 0.1, 0.14), radius=0.04),
                          lit("#2f4a1e"), position=(0, 0.21, 0.45), rotation=(-10, 0, 0)),
                ] + eyes)


def wind_lines(start_size, box, position):
    """The streaks a fighter leaves behind it in flight."""
    return node("WindLines", [particles(
        duration=1, looping=True, playOnAwake=False, startLifetime=[0.2, 0.35],
        startSpeed=[10, 16], startSize=start_size, startColor="#ffffffcc", rateOverTime=160,
        shape={"type": "box", "box": box}, sizeOverLifetime={"start": 1, "end": 0.3},
        simulationSpace="world", maxParticles=90)], position=position)


def ground_shadow(radius):
    return shape("Shadow", prim("Cylinder", radius=radius, height=0.02), unlit("#00000055", True),
                 position=(0, 0.03, 0), shadows=False)


def fighter(name, id_, collider, controller, children, **boss_fields):
    """A fighter's root: a kinematic body with its collider and clips, and the Boss behaviour
    that finds its parts below `id_`."""
    return {"object": node(name, [
        {"type": "Rigidbody", "mass": 1, "isKinematic": True, "useGravity": False},
        collider,
        {"type": "Animator", "controller": controller},
        {"type": "RagdollHandler", "isRagdollEnabled": False},
        {"type": "AnimatorEvents"},
        dict({"type": "Boss", "anim": ref(id_), "ragdoll": ref(id_), "mainCollider": ref(id_),
              "windLines": ref(id_ + "/WindLines")}, **boss_fields),
    ], children, id=id_, tag="Boss")}


def enemy_prefab():
    body = limb("Body", "enemyBody", (0, BRUTE_BODY_Y, 0), 6,
                box_collider((0, 0.55, 0), (1.5, 1.3, 1.1)), None, [
                    shape("Gut", prim("Sphere", radius=0.85, segments=24, rings=14),
                          lit(BRUTE_SKIN, rim=0.3), position=(0, 0.55, 0), scale=(1.12, 0.95, 0.9)),
                    shape("Belly", prim("Sphere", radius=0.6), lit(BRUTE_BELLY),
                          position=(0, 0.42, 0.36), scale=(1.0, 0.9, 0.55)),
                    shape("Loincloth", prim("Cylinder", radius=0.84, height=0.34, segments=20),
                          lit("#6b4a2b"), position=(0, 0.06, 0), scale=(1.05, 1, 0.85)),
                    shape("Spots", prim("Compound", parts=[
                        part("Sphere", radius=0.12, position=(0.45, 0.95, -0.55)),
                        part("Sphere", radius=0.09, position=(-0.3, 1.05, -0.62)),
                        part("Sphere", radius=0.1, position=(-0.62, 0.55, -0.45)),
                    ]), lit("#87b54f")),
                    brute_head(), brute_arm("L"), brute_arm("R"), brute_leg("L"), brute_leg("R"),
                ])
    return fighter("Enemy", "enemy", capsule_collider((0, 1.35, 0), 1.0, 2.7),
                   "animators/Enemy.json",
                   [body, wind_lines([0.1, 0.2], [2.6, 2.6, 0.4], (0, 1.4, -0.6)),
                    ground_shadow(1.1)])


def enemy_controller():
    B, H, AL, AR, LL, LR = "Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    y = BRUTE_BODY_Y
    guard_l, guard_r = (-38, 0, -6), (-38, 0, 6)
    idle = clip(1.2, [
        pos(B, [(0, (0, y, 0)), (0.6, (0, y - 0.06, 0)), (1.2, (0, y, 0))]),
        rot(AL, [(0, guard_l), (0.6, (-48, 0, -12)), (1.2, guard_l)]),
        rot(AR, [(0, guard_r), (0.6, (-48, 0, 12)), (1.2, guard_r)]),
        rot(H, [(0, (0, 0, 0)), (0.6, (6, 0, 0)), (1.2, (0, 0, 0))]),
    ])
    # Wind up, smash down at 0.55 (the blow lands), stagger back to the guard.
    attack = clip(1.0, [
        pos(B, [(0, (0, y, 0)), (0.4, (0, y, -0.25)), (0.55, (0, y - 0.1, 1.1)),
                (0.75, (0, y - 0.1, 1.0)), (1.0, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.4, (-14, 10, 0)), (0.55, (22, -8, 0)), (0.75, (18, -6, 0)),
                (1.0, (0, 0, 0))]),
        rot(AR, [(0, guard_r), (0.4, (-175, 0, 15)), (0.55, (-75, 0, 0)), (0.75, (-70, 0, 4)),
                 (1.0, guard_r)]),
        rot(AL, [(0, guard_l), (0.4, (20, 0, -25)), (0.55, (-20, 0, -10)), (1.0, guard_l)]),
        rot(H, [(0, (0, 0, 0)), (0.4, (-12, 0, 0)), (0.55, (14, 0, 0)), (1.0, (0, 0, 0))]),
    ], [(0.55, "BossAttack")])
    hit = clip(0.45, [
        pos(B, [(0, (0, y, 0)), (0.1, (0, y, -0.35)), (0.45, (0, y, 0))]),
        rot(B, [(0, (0, 0, 0)), (0.1, (-20, 6, 0)), (0.45, (0, 0, 0))]),
        rot(H, [(0, (0, 0, 0)), (0.1, (-28, 0, 8)), (0.45, (0, 0, 0))]),
        rot(AL, [(0, guard_l), (0.1, (-10, 0, -40)), (0.45, guard_l)]),
        rot(AR, [(0, guard_r), (0.1, (-10, 0, 40)), (0.45, guard_r)]),
    ])
    # Knocked flying: back-flips with the limbs thrown out, lifted off the ground.
    spin = [(i * 0.25, (-90 * i, 0, 0)) for i in range(5)]
    floating = clip(1.0, [
        pos(B, [(0, (0, 1.9, 0)), (0.5, (0, 2.1, 0)), (1.0, (0, 1.9, 0))]),
        rot(B, spin),
        rot(H, [(0, (-25, 0, 0))]),
        rot(AL, [(0, (0, 0, -115)), (0.5, (0, 0, -95)), (1.0, (0, 0, -115))]),
        rot(AR, [(0, (0, 0, 115)), (0.5, (0, 0, 95)), (1.0, (0, 0, 115))]),
        rot(LL, [(0, (-20, 0, -25))]),
        rot(LR, [(0, (10, 0, 25))]),
    ])
    # No "Any State": once flying, nothing brings the brute back (late "Hit"s wait forever).
    return {
        "parameters": [trigger("Hit"), trigger("Attack")],
        "clips": {"Idle": idle, "Attack": attack, "Hit": hit, "Floating": floating},
        "layers": [{"name": "Base Layer", "entry": "Idle",
                    "states": [{"name": "Idle", "clip": "Idle", "loop": True},
                               {"name": "Attack", "clip": "Attack"},
                               {"name": "Hit", "clip": "Hit"},
                               {"name": "Floating", "clip": "Floating", "loop": True}],
                    "transitions": [
                        go("Idle", "Attack", [on("Attack")]),
                        go("Idle", "Hit", [on("Hit")]),
                        go("Hit", "Hit", [on("Hit")]),
                        go("Hit", "Attack", [on("Attack")]),
                        go("Attack", "Idle", exit_time=1),
                        go("Hit", "Idle", exit_time=1),
                    ]}]}


# --- the runner: punches, victory strike, fight bars, flash ----------------------------------

RUNNER_BODY_Y = 1.0


def victory_clip():
    """The jump at the enemy (1 s, moved by the runner's jump), the cocked fist, the slow-motion
    flash, the blow at 1.6 s (with the dragon's bite) and the fist raised in triumph."""
    B, AL, AR, LL, LR = "Body", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"
    y = RUNNER_BODY_Y
    return clip(2.3, [
        pos(B, [(0, (0, y, 0)), (0.15, (0, y - 0.15, 0)), (0.3, (0, y + 0.1, 0)),
                (0.9, (0, y, 0)), (1.0, (0, y - 0.2, 0)), (1.2, (0, y - 0.1, -0.15)),
                (1.5, (0, y - 0.12, -0.2)), (1.6, (0, y - 0.05, 0.55)), (1.9, (0, y, 0.45)),
                (2.3, (0, y, 0.2))]),
        rot(B, [(0, (0, 0, 0)), (0.3, (-10, 0, 0)), (0.9, (6, 0, 0)), (1.2, (-6, -28, 0)),
                (1.5, (-8, -32, 0)), (1.6, (12, 22, 0)), (1.9, (8, 16, 0)), (2.3, (0, 0, 0))]),
        rot(AR, [(0, (0, 0, 10)), (0.3, (40, 0, 25)), (0.9, (30, 0, 25)), (1.2, (55, 0, 35)),
                 (1.5, (62, 0, 38)), (1.6, (-95, 0, 2)), (1.9, (-92, 0, 4)), (2.3, (-172, 0, 6))]),
        rot(AL, [(0, (0, 0, -10)), (0.3, (-60, 0, -20)), (0.9, (-50, 0, -20)),
                 (1.2, (-70, 0, -10)), (1.5, (-75, 0, -10)), (1.6, (30, 0, -20)),
                 (1.9, (25, 0, -20)), (2.3, (0, 0, -25))]),
        rot(LL, [(0, (0, 0, 0)), (0.3, (-70, 0, 0)), (0.8, (-55, 0, 0)), (1.0, (-25, 0, 0)),
                 (1.2, (-30, 0, 0)), (1.6, (-35, 0, 0)), (2.3, (-10, 0, 0))]),
        rot(LR, [(0, (0, 0, 0)), (0.3, (-20, 0, 0)), (0.8, (-10, 0, 0)), (1.0, (10, 0, 0)),
                 (1.6, (28, 0, 0)), (2.3, (8, 0, 0))]),
    ], [(1.56, "FadeOut"), (1.6, "OnePunch"), (1.9, "ResetTime")])


def punch_lunge(clip_json, at):
    """Adds a step into the punch: the body moves forward as the fist lands."""
    y = RUNNER_BODY_Y
    curves = [c for c in clip_json["curves"]
              if not (c["path"] == "Body" and c["property"] == "localPosition")]
    length = clip_json["length"]
    curves.append(pos("Body", [(0, (0, y, 0)), (at, (0, y, 0.5)), (length, (0, y, 0))]))
    clip_json["curves"] = curves


def patch_runner_controller(c):
    c["clips"]["Attack"] = victory_clip()
    punch_lunge(c["clips"]["Punch"], 0.2)
    return c


def flash_controller():
    # Four veils of white over the screen. The flash is brightest as the fist lands and dies
    # down to half on its own; the fade then shrinks the rest away, one veil after the other,
    # closing in on the middle of the screen.
    def veil(n, start, end):
        return scl("Veil %d" % n, [(0, (1, 1, 1)), (start, (1, 1, 1)), (end, (0, 0, 1))])
    flash = clip(0.14, [veil(4, 0.04, 0.1), veil(3, 0.06, 0.14)])
    fade = clip(0.12, [veil(4, 0, 0), veil(3, 0, 0), veil(2, 0, 0.08), veil(1, 0.03, 0.12)])
    return {"parameters": [trigger("FadeIn")],
            "clips": {"Flash": flash, "Fade": fade},
            "layers": [{"name": "Base Layer", "entry": "Shown",
                        "states": [{"name": "Shown", "clip": "Flash"},
                                   {"name": "Fade", "clip": "Fade"}],
                        "transitions": [go("Shown", "Fade", [on("FadeIn")])]}]}


def hp_bar(name, left, front, trail, label, icon):
    """A health bar in a corner at the top: dark back, light trailing fill, bright front fill."""
    side = 0 if left else 1
    x = 28 if left else -28
    fill_origin = 0 if left else 1
    icon_x = 34 if left else -34
    bar_x = 78 if left else -78
    # Below the level's top bar and the finale's power bar (which end 310 pixels down).
    return node(name, [rect((x, -328), (300, 78), (side, 1), (side, 1), (side, 1))], [
        node("Back", [rect((bar_x, -42), (222, 30), (side, 1), (side, 1), (side, 0.5)),
                      image("#1b1b26cc", "bar")], [
            node("Trail", [stretch(), image(trail, "bar", filled=True, fillMethod="Horizontal",
                                            fillOrigin=fill_origin, fillAmount=1)]),
            node("Fill", [stretch(), image(front, "bar", filled=True, fillMethod="Horizontal",
                                           fillOrigin=fill_origin, fillAmount=0)]),
        ]),
        node("Name", [rect((bar_x, -12), (222, 28), (side, 1), (side, 1), (side, 0.5)),
                      text(label, 24, alignment="MiddleLeft" if left else "MiddleRight")]),
        icon(icon_x, side),
    ], active=False)


def runner_icon(x, side):
    return node("Icon", [rect((x, -42), (62, 62), (side, 1), (side, 1), (0.5, 0.5)),
                         image("#ffd2a8", "circle")], [
        node("Hair", [rect((0, 16), (62, 30)), image("#2a1d18", "rounded")]),
        node("Band", [rect((0, 6), (64, 9)), image("#e8242f", "bar")]),
        node("Eye L", [rect((-11, -6), (8, 10)), image("#1b1b1f", "circle")]),
        node("Eye R", [rect((11, -6), (8, 10)), image("#1b1b1f", "circle")]),
    ])


def enemy_icon(x, side):
    return node("Icon", [rect((x, -42), (62, 62), (side, 1), (side, 1), (0.5, 0.5)),
                         image(BRUTE_SKIN, "circle")], [
        node("Horn L", [rect((-24, 26), (16, 22)), image(IVORY, "circle")]),
        node("Horn R", [rect((24, 26), (16, 22)), image(IVORY, "circle")]),
        node("Eye L", [rect((-11, 2), (12, 12)), image("#ffe23a", "circle")]),
        node("Eye R", [rect((11, 2), (12, 12)), image("#ffe23a", "circle")]),
        node("Mouth", [rect((0, -16), (30, 7)), image("#1b1b1f", "bar")]),
    ])


def fight_ui():
    bars = node("Fight Bars", [{"type": "Canvas", "sortingOrder": 5}], [
        hp_bar("Player", True, "#3fe07a", "#fff3c4", "YOU", runner_icon),
        hp_bar("Enemy", False, "#ff3b3b", "#ffd9c8", "ENEMY", enemy_icon),
    ], id="fightBars")
    veils = [node("Veil %d" % (i + 1), [stretch(), image("#ffffff44")]) for i in range(4)]
    flash = node("Flash Canvas", [{"type": "Canvas", "sortingOrder": 90}], [
        node("Flash", [stretch(), {"type": "Animator", "controller": "animators/Flash.json"}],
             veils, id="fightFlash", active=False)])
    return bars, flash


def punch_fx():
    return node("PunchFx", [particles(
        duration=0.4, looping=False, playOnAwake=False, startLifetime=[0.25, 0.55],
        startSpeed=[5, 12], startSize=[0.15, 0.4], startColor="#fff2a0", rateOverTime=0,
        bursts=[{"time": 0, "count": 45}], shape={"type": "sphere", "radius": 0.3},
        sizeOverLifetime={"start": 1, "end": 0}, simulationSpace="world", maxParticles=60)], [
        node("Shock", [particles(
            duration=0.3, looping=False, playOnAwake=False, startLifetime=[0.18, 0.3],
            startSpeed=[0, 1], startSize=[1.6, 2.6], startColor="#ffffff", rateOverTime=0,
            bursts=[{"time": 0, "count": 5}], shape={"type": "sphere", "radius": 0.2},
            sizeOverLifetime={"start": 0.5, "end": 1.4}, simulationSpace="world", maxParticles=8,
            colorOverLifetime={"keys": [{"t": 0, "color": "#ffffffd0"},
                                        {"t": 1, "color": "#ffe08000"}]})])
    ], position=(0, 1.4, 1.3))


def fight_fields():
    return {"playerHPCont": ref("fightBars/Player"), "bossHPCont": ref("fightBars/Enemy"),
            "playerHP": ref("fightBars/Player/Back/Fill"), "bossHP": ref("fightBars/Enemy/Back/Fill"),
            "playerHPBG": ref("fightBars/Player/Back/Trail"),
            "bossHPBG": ref("fightBars/Enemy/Back/Trail")}


def patch_runner_prefab(doc):
    root = doc["object"]
    comps = [c for c in root["components"] if c["type"] not in ("FinishFight", "BossFight")]
    comps.append(dict({"type": "FinishFight"}, **fight_fields()))
    comps.append(dict({"type": "BossFight"}, **fight_fields()))
    root["components"] = comps
    kids = [c for c in root["children"] if c["name"] not in ("Fight Bars", "Flash Canvas")]
    for c in kids:
        if c["name"] == "Effects":
            c["children"] = [e for e in c["children"] if e["name"] != "PunchFx"] + [punch_fx()]
        if c["name"] == "Skins":
            for skin in c["children"]:
                sc = [x for x in skin["components"] if x["type"] != "PlayerAttack"]
                sc.append({"type": "PlayerAttack", "fadeIn": ref("fightFlash"),
                           "punchFx": ref("runner/Effects/PunchFx")})
                skin["components"] = sc
    kids += list(fight_ui())
    root["children"] = kids
    return doc


# --- the finish platform and the wall ----------------------------------------------------------

BRICK = (0.93, 0.53, 0.5)  # one brick; the courses are 0.55 apart, the bricks 0.95
COURSES = 8
PER_COURSE = 8
BRICK_COLOURS = ["#c8553d", "#b84a34", "#d6684a", "#c25a40"]


def bricks():
    out, ids = [], []
    n = 0
    bottom = -WALL_Y + 0.275
    for row in range(COURSES):
        y = bottom + 0.55 * row
        # Running bond: every other course starts with a half brick at each end.
        if row % 2 == 0:
            cells = [(-3.325 + 0.95 * i, 0.93) for i in range(PER_COURSE)]
        else:
            cells = [(-3.56, 0.46)] + [(-2.85 + 0.95 * i, 0.93) for i in range(PER_COURSE - 1)] \
                + [(3.56, 0.46)]
        for x, w in cells:
            bid = "brick%d" % n
            colour = BRICK_COLOURS[(n * 7 + row * 3) % len(BRICK_COLOURS)]
            size = (w, BRICK[1], BRICK[2])
            out.append(node("Brick %d" % n, [
                {"type": "Rigidbody", "mass": 0.25, "isKinematic": True},
                box_collider((0, 0, 0), size),
                renderer(prim("RoundedBox", size=size, radius=0.05), [lit(colour, rim=0.15)]),
                {"type": "Brick", "rb": ref(bid)},
            ], [
                # What the enemy touches: a trigger a little inside the brick's outline, reaching
                # well out in front, so that neighbours do not touch it and the flying enemy
                # meets it before the brick itself.
                node("Touch", [box_collider((0, 0, -0.45), (w - 0.14, 0.39, 1.5), trigger=True)]),
            ], position=(x, y, 0), id=bid))
            ids.append(bid)
            n += 1
    return out, ids


def wall_prefab():
    brick_nodes, ids = bricks()
    top = -WALL_Y + 0.55 * COURSES
    # The sign shrinks with distance like the wall it hangs on, and is hidden while the wall is
    # far down the platform (during the run and the duel).
    sign = node("Sign", [{"type": "Canvas", "worldSpace": True, "size": [220, 96],
                          "referenceDistance": 14, "maxDistance": 100, "sortingOrder": -6}], [
        node("Board", [rect((0, 0), (200, 84)), image("#1d1d28d0", "panel")], [
            node("Label", [stretch(), text("X1.0", 64, "#ffe14f")]),
        ])], position=(0, top - 0.8, -0.6))  # on the upper bricks, below the top of the screen
    burst = node("Burst", [particles(
        duration=0.6, looping=False, playOnAwake=False, startLifetime=[0.6, 1.2],
        startSpeed=[6, 15], startSize=[0.25, 0.6], startColor="#d6684a", gravityModifier=1,
        rateOverTime=0, bursts=[{"time": 0, "count": 70}],
        shape={"type": "sphere", "radius": 1.5}, sizeOverLifetime={"start": 1, "end": 0.2},
        simulationSpace="world", maxParticles=80)], [
        node("Dust", [particles(
            duration=0.6, looping=False, playOnAwake=False, startLifetime=[0.8, 1.4],
            startSpeed=[2, 6], startSize=[2.0, 3.6], startColor="#efe3d4", rateOverTime=0,
            bursts=[{"time": 0, "count": 24}], shape={"type": "sphere", "radius": 2.5},
            sizeOverLifetime={"start": 0.6, "end": 1.3}, simulationSpace="world", maxParticles=20,
            colorOverLifetime={"keys": [{"t": 0, "color": "#ffffffc0"},
                                        {"t": 1, "color": "#ffffff00"}]})]),
    ], position=(0, 0, -0.3))
    wind = node("WindLines", [particles(
        duration=1, looping=True, playOnAwake=True, startLifetime=[0.5, 0.9],
        startSpeed=[5, 9], startSize=[0.1, 0.18], startColor="#ffffffb0", rateOverTime=50,
        shape={"type": "box", "box": [9.5, 5.5, 0.5]}, sizeOverLifetime={"start": 1, "end": 0.2},
        simulationSpace="world", maxParticles=50)], position=(0, 0.3, 1.5), rotation=(0, 180, 0))
    frame = node("Frame", [renderer(prim("Compound", parts=[
        part("RoundedBox", size=(0.5, top + WALL_Y + 0.5, 0.8), radius=0.08,
             position=(-4.05, (top - WALL_Y + 0.5) / 2, 0)),
        part("RoundedBox", size=(0.5, top + WALL_Y + 0.5, 0.8), radius=0.08,
             position=(4.05, (top - WALL_Y + 0.5) / 2, 0)),
    ]), [lit("#f3efe6", smooth=0.3)])])
    return {"object": node("Wall", [
        {"type": "Wall", "wallFx": ref("wall/Burst"), "windLines": ref("wall/WindLines"),
         "bricks": [ref(i) for i in ids], "textWall": ref("wall/Sign/Board"),
         "text": ref("wall/Sign/Board/Label")},
        # The break: the enemy meets this just before the bricks.
        box_collider((0, 0.3, -1.45), (7.6, 5.0, 1.9), trigger=True),
    ], [frame] + brick_nodes + [sign, burst, wind], id="wall")}


LEVEL_LOOKS = {
    1: {"rest": [(0, "#fff4c7"), (0.5, "#ffd6e6"), (1, "#e4d8ff")],
        "lit": [(0, "#ffcf1f"), (0.35, "#ff8a3d"), (0.7, "#ff3d7f"), (1, "#9b5cff")]},
    2: {"rest": [(0, "#f7dcb4"), (0.5, "#f0c09a"), (1, "#e6a58e")],
        "lit": [(0, "#ffd23f"), (0.5, "#ff7a2f"), (1, "#e8323f")]},
    3: {"rest": [(0, "#d6d2f2"), (0.5, "#c6dcf2"), (1, "#c4ede6")],
        "lit": [(0, "#9f7dff"), (0.5, "#3fb5ff"), (1, "#3ff0c8")]},
}


def chevrons(z0, z1, step):
    parts = []
    z = z0
    while z <= z1:
        for s in (-1, 1):
            parts.append(part("Box", size=(2.3, 0.04, 0.5), position=(1.0 * s, 0.1, z),
                              rotation=(0, -35 * s, 0), slot=2))
        z += step
    return parts


def rails(length, z):
    kids = []
    for s, n in ((-1, "RailL"), (1, "RailR")):
        kids.append(node(n, [
            renderer(prim("RoundedBox", size=(0.4, 0.7, length), radius=0.15), ["Rail"]),
            box_collider((0, 1.15, 0), (0.4, 3, length)),
        ], position=(4.2 * s, 0.35, z)))
    return kids


def segment(i):
    zc = SEG_FIRST + SEG_LEN * i
    half = SEG_LEN / 2
    mesh = prim("Compound", parts=[
        part("Box", size=(8, 1.0, SEG_LEN), position=(0, -0.5, 0)),
        part("Box", size=(7.4, 0.12, SEG_LEN - 0.5), position=(0, 0.02, 0), slot=1),
        # An arch over the start of the segment, in the segment's colour.
        part("RoundedBox", size=(0.4, 6.0, 0.4), radius=0.1, position=(-4.25, 3.0, -half + 0.3),
             slot=1),
        part("RoundedBox", size=(0.4, 6.0, 0.4), radius=0.1, position=(4.25, 3.0, -half + 0.3),
             slot=1),
        part("RoundedBox", size=(8.9, 0.45, 0.45), radius=0.1, position=(0, 6.0, -half + 0.3),
             slot=1),
        part("Box", size=(7.4, 0.14, 0.6), position=(0, 0.03, -half + 0.3), slot=2),
    ])
    return node("Segment %d" % (i + 1), [
        {"type": "FinishSegment"},
        renderer(mesh, ["TrackBase", lit("#ffffff", smooth=0.3), lit("#ffffff")]),
        box_collider((0, 2.5, 0), (8, 5, SEG_LEN), trigger=True),
    ], [node("Floor", [box_collider((0, -0.5, 0), (8, 1, SEG_LEN))], tag="Ground")]
        + rails(SEG_LEN, 0), position=(0, 0, zc), id="seg%d" % i)


def platform_prefab():
    runway_len = SEG_FIRST - SEG_LEN / 2 - RUNWAY_START
    runway_z = RUNWAY_START + runway_len / 2
    runway = node("Runway", [
        renderer(prim("Compound", parts=[
            part("Box", size=(8, 1.0, runway_len), position=(0, -0.5, 0)),
            part("Box", size=(7.4, 0.12, runway_len - 0.4), position=(0, 0.02, 0), slot=1),
        ] + chevrons(-runway_len / 2 + 4, runway_len / 2 - 3, 6.0)),
            ["TrackBase", lit("#fbfaf6", smooth=0.2), lit("#ffcf1f", emission="#3a2a00")],
            shadows=False),
        box_collider((0, -0.5, 0), (8, 1.0, runway_len)),
    ], rails(runway_len, 0), position=(0, 0, runway_z), tag="Ground")
    end_z = PLATFORM_END
    end = node("End", [renderer(prim("Compound", parts=[
        part("RoundedBox", size=(8.8, 3.0, 1.2), radius=0.3, position=(0, 1.5, 0.6)),
        part("RoundedBox", size=(8.0, 0.5, 1.3), radius=0.2, position=(0, 3.1, 0.6), slot=1),
    ]), ["TrackBase", lit("#ffcf1f")]), box_collider((0, 1.5, 0.6), (8.8, 3.0, 1.2))],
        position=(0, 0, end_z))
    look = LEVEL_LOOKS[1]
    return {"object": node("Finish Platform", [
        {"type": "FinishMain", "finishSegments": [ref("seg%d" % i) for i in range(SEGMENTS)],
         "platformGradient": gradient(look["rest"]), "colorGradient": gradient(look["lit"]),
         "startPosZ": SEG_FIRST, "endPosZ": SEG_FIRST + SEG_LEN * (SEGMENTS - 1)},
    ], [runway] + [segment(i) for i in range(SEGMENTS)] + [
        end, {"prefab": "prefabs/track/Wall.json", "name": "Wall",
              "position": [0, WALL_Y, r(WALL_MIN)]}])}


# --- writing ----------------------------------------------------------------------------------


def read(rel):
    with open(os.path.join(ROOT, rel)) as f:
        return json.load(f)


def rewrite(rel, value):
    """Files edited by hand elsewhere keep their one-key-a-line layout."""
    with open(os.path.join(ROOT, rel), "w") as f:
        f.write(json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def main():
    write("assets/animators/Enemy.json", enemy_controller())
    write("assets/animators/Flash.json", flash_controller())
    write("assets/prefabs/characters/Enemy.json", enemy_prefab())
    write("assets/prefabs/track/Wall.json", wall_prefab())
    write("assets/prefabs/track/FinishPlatform.json", platform_prefab())
    rewrite("assets/animators/Runner.json", patch_runner_controller(read("assets/animators/Runner.json")))
    rewrite("assets/prefabs/characters/Runner.json",
            patch_runner_prefab(read("assets/prefabs/characters/Runner.json")))


if __name__ == "__main__":
    main()
