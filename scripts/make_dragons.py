#!/usr/bin/env python3
"""Writes the finishing dragons: the shared body, one look per element and the strike clip.

    python3 scripts/make_dragons.py      (from the repository root)

Writes
    assets/prefabs/fx/Dragon.json         the body every dragon shares (inactive extras included)
    assets/prefabs/fx/<Element>Dragon.json  the body in an element's colours, with its extras on
    assets/animators/Dragon.json          the strike: rise behind the runner, loop over it, dive

The dragon hangs under the runner, so the flight is written in the runner's own space: the runner
stands at the origin facing +z, and the enemy a few units ahead. The body is a chain of segments
that follow the head along the same path, each one its own length of path behind, so the chain
bends the way the head flew. The clip marks the moment of the bite with "Die".
"""

import math

from scene_json import as_given, place, r, renderer as mesh_renderer, vec, write
from scene_json import node as scene_node


# --- the flight -------------------------------------------------------------------------------

STRIKE_TIME = 1.6  # seconds from activation to the bite
STRIKE_POINT = (0.0, 1.3, 3.0)  # where the head bites, runner space
CLIP_LENGTH = 2.6
VANISH = (2.25, 2.55)  # the dragon shrinks away over this span, far ahead and up
KEY_STEP = 0.05

# (time, point) the head passes; a smooth curve is laid through them.
FLIGHT = [
    (0.00, (0.0, 0.3, -5.5)),  # comes up behind the runner
    (0.30, (0.9, 2.0, -5.0)),
    (0.60, (0.8, 4.2, -3.8)),
    (0.90, (0.0, 5.8, -2.0)),
    (1.15, (-0.5, 6.3, 0.0)),  # over the runner's head, turning forward
    (1.35, (-0.2, 5.0, 1.6)),
    (STRIKE_TIME, STRIKE_POINT),  # the dive ends in the bite
    (1.80, (0.0, 0.9, 5.4)),
    (2.10, (0.0, 2.2, 9.0)),
    (2.60, (0.0, 5.5, 14.5)),
    (3.60, (0.0, 10.5, 24.0)),  # only the tail still gets here before the clip ends
]

SWAY = 0.35  # side-to-side swing of the path, world units
SWAY_WAVE = 4.5  # path length of one swing
SWAY_CALM = 0.35  # seconds around the bite over which the swing fades out

HEAD_SIZE = 1.3  # the head is drawn larger than the body it leads

# Segments behind the head: (name, path length behind the one before).
CHAIN = [("Body1", 0.70), ("Body2", 0.62), ("Body3", 0.56), ("Body4", 0.50), ("Tail", 0.46)]


def lerp(a, b, f):
    return tuple(x + (y - x) * f for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def length(v):
    return math.sqrt(sum(x * x for x in v))


def smoothstep(x):
    x = max(0.0, min(1.0, x))
    return x * x * (3 - 2 * x)


def hermite(t):
    """The head's path without the swing: cubic pieces through FLIGHT (Catmull-Rom tangents)."""
    n = len(FLIGHT)
    if t <= FLIGHT[0][0]:
        return FLIGHT[0][1]
    if t >= FLIGHT[-1][0]:
        return FLIGHT[-1][1]

    def tangent(i):
        a = FLIGHT[max(i - 1, 0)]
        b = FLIGHT[min(i + 1, n - 1)]
        return tuple((y - x) / (b[0] - a[0]) for x, y in zip(a[1], b[1]))

    for i in range(n - 1):
        t0, p0 = FLIGHT[i]
        t1, p1 = FLIGHT[i + 1]
        if t <= t1:
            h = t1 - t0
            u = (t - t0) / h
            m0, m1 = tangent(i), tangent(i + 1)
            h00 = 2 * u**3 - 3 * u**2 + 1
            h10 = u**3 - 2 * u**2 + u
            h01 = -2 * u**3 + 3 * u**2
            h11 = u**3 - u**2
            return tuple(h00 * a + h10 * h * c + h01 * b + h11 * h * d
                         for a, b, c, d in zip(p0, p1, m0, m1))
    return FLIGHT[-1][1]


def dense_path(step=1.0 / 480):
    """The head's path sampled finely: (time, point, path length so far), swing included."""
    times = [i * step for i in range(int(FLIGHT[-1][0] / step) + 1)]
    base = [hermite(t) for t in times]
    s, lengths = 0.0, [0.0]
    for a, b in zip(base, base[1:]):
        s += length(sub(b, a))
        lengths.append(s)
    out = []
    s = 0.0
    prev = None
    for t, p, bs in zip(times, base, lengths):
        calm = smoothstep(abs(t - STRIKE_TIME) / SWAY_CALM)
        start = smoothstep(bs / 1.0)  # no swing where the dragon comes up
        x = SWAY * math.sin(2 * math.pi * bs / SWAY_WAVE) * calm * start
        q = (p[0] + x, p[1], p[2])
        if prev is not None:
            s += length(sub(q, prev))
        out.append((t, q, s))
        prev = q
    return out


PATH = dense_path()


def head_length_at(t):
    for (t0, _, s0), (t1, _, s1) in zip(PATH, PATH[1:]):
        if t <= t1:
            return s0 + (s1 - s0) * (t - t0) / (t1 - t0)
    return PATH[-1][2]


def point_at_length(s):
    s = max(0.0, s)
    for (_, p0, s0), (_, p1, s1) in zip(PATH, PATH[1:]):
        if s <= s1:
            return p0 if s1 <= s0 else lerp(p0, p1, (s - s0) / (s1 - s0))
    return PATH[-1][1]


def facing_at_length(s):
    """Euler degrees (x pitch, y yaw) that turn +z along the path at s."""
    a = point_at_length(max(0.0, s - 0.15))
    b = point_at_length(s + 0.15)
    d = sub(b, a)
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return pitch, yaw


def key_times():
    n = int(round(CLIP_LENGTH / KEY_STEP))
    return [r(i * KEY_STEP) for i in range(n + 1)]


def follow_curves(path, behind, size=1.0):
    """Position, rotation and scale curves of a part `behind` path length after the head."""
    pos, rot, scale = [], [], []
    last_yaw = None
    for t in key_times():
        s = head_length_at(t) - behind
        pos.append({"t": t, "value": vec(point_at_length(s))})
        pitch, yaw = facing_at_length(max(s, 0.0))
        if last_yaw is not None:  # no turns the long way round between two keys
            while yaw - last_yaw > 180:
                yaw -= 360
            while yaw - last_yaw < -180:
                yaw += 360
        last_yaw = yaw
        rot.append({"t": t, "value": vec((pitch, yaw, 0))})
    # Out of nothing as the part comes up at the start of the path, back to nothing at the end.
    appear = next((t for t in key_times() if head_length_at(t) - behind >= 0), 0.0)
    scale = [{"t": 0, "value": [0, 0, 0]}]
    if appear > 0:
        scale.append({"t": r(appear), "value": [0, 0, 0]})
    full = [size, size, size]
    scale += [{"t": r(appear + 0.12), "value": full},
              {"t": VANISH[0], "value": full},
              {"t": VANISH[1], "value": [0, 0, 0]}]
    return [{"path": path, "property": "localPosition", "keys": pos},
            {"path": path, "property": "localRotation", "keys": rot},
            {"path": path, "property": "localScale", "keys": scale}]


def strike_clip():
    curves = follow_curves("Head", 0.0, HEAD_SIZE)
    behind = 0.0
    for name, gap in CHAIN:
        behind += gap
        curves += follow_curves(name, behind)
    # A roar while rising, jaws wide on the way down, shut on the bite.
    curves.append({"path": "Head/Jaw", "property": "localRotation", "keys": [
        {"t": 0, "value": [0, 0, 0]}, {"t": 0.3, "value": [0, 0, 0]},
        {"t": 0.45, "value": [28, 0, 0]}, {"t": 0.7, "value": [0, 0, 0]},
        {"t": 1.2, "value": [0, 0, 0]}, {"t": 1.5, "value": [42, 0, 0]},
        {"t": STRIKE_TIME, "value": [0, 0, 0]}]})
    # Wings beat (folding through zero height and back) for the dragons that have them.
    flap = []
    for i in range(int(CLIP_LENGTH / 0.1) + 1):
        y = (1.0, 0.25, -0.55, 0.25)[i % 4]
        flap.append({"t": r(i * 0.1), "value": [1, y, 1]})
    curves.append({"path": "Body1/Wings", "property": "localScale", "keys": flap})
    return {"length": CLIP_LENGTH, "curves": curves,
            "events": [{"t": STRIKE_TIME, "function": "Die"}]}


def controller():
    # One state: the clip plays once and its last pose (shrunk to nothing) stays.
    return {
        "parameters": [],
        "clips": {"Strike": strike_clip()},
        "layers": [{"name": "Base Layer", "entry": "Strike",
                    "states": [{"name": "Strike", "clip": "Strike"}]}]}


# --- the body ---------------------------------------------------------------------------------


def part(primitive, slot=0, position=None, rotation=None, scale=None, **measures):
    """Numbers of the body are written as given."""
    return place(dict(primitive=primitive, **measures), slot, position, rotation, scale, as_given)


def node(name, components=None, children=None, position=None, active=None):
    return scene_node(name, components, children, position=position, active=active, rnd=as_given)


def renderer(parts, materials, shadows=True):
    return mesh_renderer({"primitive": "Compound", "parts": parts}, materials, shadows)


# Placeholder colours of the shared body; every element prefab sets its own.
NEUTRAL = {"body": "#9aa3ad", "accent": "#d8dde2", "eye": "#ffffff", "trail": "#ffffff"}
TOOTH = "#fff8e6"


def body_material(colour):
    return {"colors": {"_BaseColor": colour}, "floats": {"_Rim": 0.35, "_Smoothness": 0.45}}


def accent_material(colour):
    return {"colors": {"_BaseColor": colour}, "floats": {"_Rim": 0.2}}


def eye_material(colour):
    return {"shader": "Unlit", "colors": {"_BaseColor": colour}}


def wing_material(colour):
    return {"colors": {"_BaseColor": colour}, "floats": {"_Rim": 0.3}, "doubleSided": True}


def head_parts():
    return [
        part("Sphere", radius=0.36, scale=(1, 0.85, 1.1)),
        part("RoundedBox", size=[0.42, 0.26, 0.5], radius=0.08, position=(0, -0.04, 0.38)),
        part("Box", 1, size=[0.14, 0.06, 0.22], position=(-0.15, 0.21, 0.2), rotation=(-15, 0, 0)),
        part("Box", 1, size=[0.14, 0.06, 0.22], position=(0.15, 0.21, 0.2), rotation=(-15, 0, 0)),
        part("Sphere", 1, radius=0.045, position=(-0.1, 0.07, 0.63)),
        part("Sphere", 1, radius=0.045, position=(0.1, 0.07, 0.63)),
        part("Sphere", 2, radius=0.085, position=(-0.2, 0.1, 0.24)),
        part("Sphere", 2, radius=0.085, position=(0.2, 0.1, 0.24)),
        part("Cone", 3, radius=0.035, height=0.12, position=(-0.15, -0.2, 0.52),
             rotation=(180, 0, 0), segments=6),
        part("Cone", 3, radius=0.035, height=0.12, position=(0.15, -0.2, 0.52),
             rotation=(180, 0, 0), segments=6),
    ]


def jaw_parts():
    return [
        part("RoundedBox", size=[0.36, 0.1, 0.52], radius=0.04, position=(0, -0.04, 0.26)),
        part("Cone", 1, radius=0.03, height=0.1, position=(-0.12, 0.04, 0.44), segments=6),
        part("Cone", 1, radius=0.03, height=0.1, position=(0.12, 0.04, 0.44), segments=6),
    ]


def pair(make):
    return [make(-1), make(1)]


# The extras a dragon may wear; each element switches some of them on.
EXTRAS = {
    # Swept-back horns.
    "Horns": ("Head", lambda: pair(lambda s: part(
        "Cone", radius=0.075, height=0.55, position=(0.17 * s, 0.3, -0.16),
        rotation=(-55, 0, -18 * s), segments=8))),
    # Faceted stone knobs along the skull.
    "Spikes": ("Head", lambda: [
        part("Cone", radius=0.14, height=0.24, position=(0, 0.31, 0.05), segments=4),
        part("Cone", radius=0.12, height=0.2, position=(0, 0.27, -0.22), rotation=(-30, 0, 0),
             segments=4),
    ] + pair(lambda s: part("Cone", radius=0.11, height=0.2, position=(0.24 * s, 0.2, -0.08),
                            rotation=(0, 0, -40 * s), segments=4))),
    # A fin along the head and two fins at the cheeks.
    "Crest": ("Head", lambda: [
        part("Box", size=[0.04, 0.34, 0.55], position=(0, 0.36, -0.14), rotation=(-25, 0, 0)),
    ] + pair(lambda s: part("Box", size=[0.34, 0.03, 0.26], position=(0.36 * s, 0.0, -0.14),
                            rotation=(0, -25 * s, 20 * s)))),
    # Feelers with round tips.
    "Antennae": ("Head", lambda: pair(lambda s: part(
        "Cylinder", radius=0.025, height=0.62, position=(0.14 * s, 0.5, 0.14),
        rotation=(-20, 0, -22 * s), segments=6)) + pair(lambda s: part(
            "Sphere", radius=0.08, position=(0.26 * s, 0.79, 0.25), scale=(1.2, 0.9, 0.9)))),
    # A cobra's hood spread behind the head.
    "Hood": ("Head", lambda: [
        part("Sphere", radius=0.5, position=(0, 0.08, -0.34), scale=(1.35, 1.1, 0.22)),
    ]),
    # A ring of puffs round the neck.
    "Puffs": ("Head", lambda: [
        part("Sphere", radius=0.2, position=(0, 0.34, -0.3)),
        part("Sphere", radius=0.17, position=(0, -0.24, -0.3)),
    ] + pair(lambda s: part("Sphere", radius=0.19, position=(0.33 * s, 0.08, -0.32)))),
    # Wings on the first segment (the clip beats them).
    "Wings": ("Body1", lambda: pair(lambda s: part(
        "Box", size=[1.15, 0.03, 0.55], position=(0.68 * s, 0.28, -0.08),
        rotation=(0, -12 * s, 22 * s)))),
}

SEGMENT_RADIUS = {"Body1": 0.34, "Body2": 0.31, "Body3": 0.27, "Body4": 0.22}


def segment_parts(radius):
    # A short tube lying along z; neighbours overlap, so the chain reads as one body.
    return [
        part("Capsule", radius=radius, height=radius * 3.2, rotation=(90, 0, 0)),
        part("Capsule", 1, radius=radius * 0.8, height=radius * 2.8,
             position=(0, -radius * 0.3, 0), rotation=(90, 0, 0)),
        part("Cone", 1, radius=radius * 0.35, height=radius * 0.8,
             position=(0, radius * 0.92, -radius * 0.2), rotation=(-35, 0, 0), segments=6),
    ]


def tail_parts():
    return [
        part("Cone", radius=0.19, height=1.0, position=(0, 0, -0.4), rotation=(-90, 0, 0)),
        part("Box", 1, size=[0.55, 0.03, 0.3], position=(0, 0, -0.82), rotation=(0, 45, 0)),
    ]


def trail(colour):
    return {"type": "ParticleSystem", "duration": VANISH[0], "looping": False,
            "playOnAwake": True, "startLifetime": [0.35, 0.6], "startSpeed": [0.2, 0.8],
            "startSize": [0.35, 0.6], "startColor": colour, "rateOverTime": 60,
            "shape": {"type": "sphere", "radius": 0.25},
            "sizeOverLifetime": {"start": 1, "end": 0.1},
            "colorOverLifetime": {"keys": [{"t": 0, "color": "#ffffff"},
                                           {"t": 1, "color": "#ffffff00"}]},
            "simulationSpace": "world", "maxParticles": 48}


def burst(colour, at, count, speed):
    return {"type": "ParticleSystem", "duration": CLIP_LENGTH, "looping": False,
            "playOnAwake": True, "startLifetime": [0.3, 0.6], "startSpeed": speed,
            "startSize": [0.15, 0.35], "startColor": colour, "rateOverTime": 0,
            "bursts": [{"time": at, "count": count}],
            "shape": {"type": "sphere", "radius": 0.35},
            "sizeOverLifetime": {"start": 1, "end": 0}, "gravityModifier": 0.3,
            "simulationSpace": "world", "maxParticles": count}


def materials_for(name, look):
    """The material list of each renderer of the body, by child path."""
    body, accent = body_material(look["body"]), accent_material(look["accent"])
    out = {"Head": [body, accent, eye_material(look["eye"]), accent_material(TOOTH)],
           "Head/Jaw": [accent, accent_material(TOOTH)],
           "Tail": [body, accent]}
    for seg in SEGMENT_RADIUS:
        out[seg] = [body, accent]
    for extra, (parent, _) in EXTRAS.items():
        out[parent + "/" + extra] = [wing_material(look["accent"]) if extra == "Wings" else
                                     body if extra == "Hood" else accent]
    return out


def body_prefab():
    mats = materials_for("Dragon", NEUTRAL)

    def extras_on(parent):
        return [node(extra, [renderer(make(), mats[parent + "/" + extra])], active=False)
                for extra, (p, make) in EXTRAS.items() if p == parent]

    head = node("Head", [renderer(head_parts(), mats["Head"])],
                [node("Jaw", [renderer(jaw_parts(), mats["Head/Jaw"])], position=(0, -0.12, 0.06))]
                + extras_on("Head"))
    segments = [node(seg, [renderer(segment_parts(rad), mats[seg])], extras_on(seg))
                for seg, rad in SEGMENT_RADIUS.items()]
    tail = node("Tail", [renderer(tail_parts(), mats["Tail"])],
                [node("Trail", [trail(NEUTRAL["trail"])], position=(0, 0, -0.7))])
    # The file pose lays the dragon out straight above the origin, head forward, so it reads
    # in an editor; the strike clip takes every part over from its first frame.
    z = 0.0
    for seg in segments + [tail]:
        z -= dict(CHAIN)[seg["name"]]
        seg["position"] = [0, 1.5, r(z)]
    head["position"] = [0, 1.5, 0]
    head["scale"] = [HEAD_SIZE] * 3
    rise = node("RiseBurst", [burst(NEUTRAL["trail"], 0.0, 24, [2, 4])],
                position=FLIGHT[0][1])
    bite = node("BiteBurst", [burst(NEUTRAL["trail"], STRIKE_TIME, 36, [3, 7])],
                position=STRIKE_POINT)
    return {"object": node("Dragon", [
        {"type": "Animator", "controller": "animators/Dragon.json"},
        {"type": "DragonKIll"},
    ], [head] + segments + [tail, rise, bite])}


# Each element's colours and the extras it wears.
LOOKS = {
    "Fire": {"body": "#ff6a14", "accent": "#ffd23a", "eye": "#fff6a0", "trail": "#ff8a1f",
             "extras": ["Horns"]},
    "Water": {"body": "#2f8fe8", "accent": "#9fe3ff", "eye": "#ffffff", "trail": "#4fb4ff",
              "extras": ["Crest"]},
    "Rock": {"body": "#7d6148", "accent": "#b9a68c", "eye": "#ffb347", "trail": "#a08366",
             "extras": ["Spikes"]},
    "Wind": {"body": "#9fe8f2", "accent": "#ffffff", "eye": "#1e6f86", "trail": "#d9fbff",
             "extras": ["Wings", "Crest"]},
    "Cloud": {"body": "#f2f5fa", "accent": "#b8c7dc", "eye": "#4a6a9a", "trail": "#ffffff",
              "extras": ["Puffs"]},
    "Lightning": {"body": "#ffe52e", "accent": "#4a3f9e", "eye": "#ffffff", "trail": "#fff8a8",
                  "extras": ["Horns", "Spikes"]},
    "Note": {"body": "#b45cf0", "accent": "#2a1640", "eye": "#ffe8ff", "trail": "#d89cff",
             "extras": ["Antennae"]},
    "Bug": {"body": "#8cc832", "accent": "#3b5a12", "eye": "#ff3b2f", "trail": "#c4f06a",
            "extras": ["Antennae", "Wings"]},
    "Snake": {"body": "#1a9a58", "accent": "#e8d44a", "eye": "#ffea3a", "trail": "#34d07f",
              "extras": ["Hood"]},
    "Heart": {"body": "#ff3d72", "accent": "#ffd0dc", "eye": "#ffffff", "trail": "#ff7aa0",
              "extras": ["Wings", "Horns"]},
}


def element_prefab(element, look):
    overrides = []
    for path, mats in materials_for(element, look).items():
        overrides.append({"path": path, "type": "MeshRenderer", "fields": {"materials": mats}})
    for extra, (parent, _) in EXTRAS.items():
        if extra in look["extras"]:
            overrides.append({"path": parent + "/" + extra, "active": True})
    for path in ("Tail/Trail", "RiseBurst", "BiteBurst"):
        overrides.append({"path": path, "type": "ParticleSystem",
                          "fields": {"startColor": look["trail"]}})
    return {"object": {"prefab": "prefabs/fx/Dragon.json", "name": element + "Dragon",
                       "overrides": overrides}}


# --- writing ----------------------------------------------------------------------------------


def main():
    write("assets/animators/Dragon.json", controller())
    write("assets/prefabs/fx/Dragon.json", body_prefab())
    for element, look in LOOKS.items():
        write("assets/prefabs/fx/" + element + "Dragon.json", element_prefab(element, look))


if __name__ == "__main__":
    main()
