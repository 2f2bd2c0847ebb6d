"""Small builders of scene, prefab and material JSON shared by the asset scripts.

Numbers are rounded to three digits. Two roundings are in use: `r` keeps a number as it came
(2.0 stays 2.0) and only turns -0.0 into 0; `r_whole` also writes whole numbers as integers
(2.0 becomes 2); `as_given` leaves numbers alone. Builders that round take the one their script
uses as `rnd`.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def r(v, digits=3):
    v = round(v, digits)
    return 0 if v == 0 else v


def r_whole(v, digits=3):
    v = round(float(v), digits)
    return int(v) if v == int(v) else v


def as_given(v):
    return v


def vec(v, rnd=r):
    return [rnd(x) for x in v]


def transform(o, position, rotation, scale, rnd):
    """Adds the position, rotation and scale that are given to `o`."""
    if position is not None:
        o["position"] = vec(position, rnd)
    if rotation is not None:
        o["rotation"] = vec(rotation, rnd)
    if scale is not None:
        o["scale"] = vec(scale, rnd)


def node(name, components=None, children=None, position=None, rotation=None, scale=None,
         id=None, tag=None, active=None, rnd=r):
    n = {"name": name}
    if id is not None:
        n["id"] = id
    if tag is not None:
        n["tag"] = tag
    if active is not None:
        n["active"] = active
    transform(n, position, rotation, scale, rnd)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def place(p, slot=0, position=None, rotation=None, scale=None, rnd=r):
    """Puts a mesh part: its position, rotation and scale, and its material slot."""
    transform(p, position, rotation, scale, rnd)
    if slot:
        p["slot"] = slot
    return p


def renderer(mesh, materials, shadows=True):
    c = {"type": "MeshRenderer", "mesh": mesh, "materials": list(materials)}
    if not shadows:
        c["castShadows"] = False
    return c


def shape(name, mesh, materials, position=None, rotation=None, scale=None, shadows=True, rnd=r):
    """A node that only draws: one mesh, one material or a list of them."""
    if not isinstance(materials, list):
        materials = [materials]
    return node(name, [renderer(mesh, materials, shadows)], position=position, rotation=rotation,
                scale=scale, rnd=rnd)


def lit(colour, rim=None, smooth=None, emission=None, shader=None, smooth_first=False):
    """A lit material. `shader` names the shader outright (the default one when left out);
    `smooth_first` puts the smoothness before the rim, as the scenery's materials have it."""
    m = {"shader": shader} if shader else {}
    m["colors"] = {"_BaseColor": colour}
    if emission:
        m["colors"]["_EmissionColor"] = emission
    floats = {}
    if smooth_first and smooth is not None:
        floats["_Smoothness"] = smooth
    if rim is not None:
        floats["_Rim"] = rim
    if not smooth_first and smooth is not None:
        floats["_Smoothness"] = smooth
    if floats:
        m["floats"] = floats
    return m


def unlit(colour, transparent=False):
    m = {"shader": "Unlit", "colors": {"_BaseColor": colour}}
    if transparent:
        m["transparent"] = True
    return m


def ref(path):
    return {"ref": path}


def gradient(keys):
    return {"keys": [{"t": t, "color": c} for t, c in keys]}


def dump(value, indent=0):
    """JSON with short lists and objects kept on one line."""
    flat = json.dumps(value)
    if len(flat) + indent <= 96 or not isinstance(value, (list, dict)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(rel, value, root=ROOT):
    """Writes `value` to `rel` under `root`, making the folder if it is missing."""
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dump(value) + "\n")
