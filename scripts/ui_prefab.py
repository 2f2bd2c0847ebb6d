"""The building blocks of the interface prefabs that make_screens.py and make_menus.py write:
rectangles on the 720x1280 portrait design (design pixels from the top left), images, texts,
buttons and scene objects, and the writer of a prefab file."""

import json
import os

from scene_json import ROOT, ref  # noqa: F401  (ref is handed on to the UI scripts)

OUT = os.path.join(ROOT, "assets", "prefabs", "ui")

W, H = 720, 1280
WHITE = "#ffffff"


def rect(x, y, w, h, edge="center"):
    """A rectangle centred on design point (x, y), hung from the screen's top, centre or bottom
    (or a corner: "bottom-right")."""
    if edge == "top":
        return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                "anchoredPosition": [x, -y], "sizeDelta": [w, h]}
    if edge == "bottom":
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                "anchoredPosition": [x, H - y], "sizeDelta": [w, h]}
    if edge == "bottom-right":
        return {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                "anchoredPosition": [x - W, H - y], "sizeDelta": [w, h]}
    return {"type": "RectTransform", "anchoredPosition": [x - W / 2, H / 2 - y], "sizeDelta": [w, h]}


def local(x, y, w, h):
    """A rectangle centred (x, y) from its parent's centre, y up."""
    return {"type": "RectTransform", "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite, color, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="MiddleCenter", bold=True):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "bold": bold, "wrap": False, "raycastTarget": False}


def button(**extra):
    c = {"type": "Button", "pressedScale": 0.93}
    c.update(extra)
    return c


def node(name, components=None, children=None, id=None, active=None, rotation=None):
    n = {"name": name}
    if id:
        n["id"] = id
    if active is not None:
        n["active"] = active
    if rotation is not None:
        n["rotation"] = rotation
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def write(name, obj):
    path = os.path.join(OUT, name)
    with open(path, "w") as f:
        json.dump({"object": obj}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))
