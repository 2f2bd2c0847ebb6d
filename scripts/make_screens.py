#!/usr/bin/env python3
"""Writes the screens of the game: the HUD, the win and lose screens with the element meter, the
finale's power bar and the cover between levels.

    python3 scripts/make_screens.py      (from the repository root)

Writes
    assets/prefabs/ui/Hud.json          level caption, progress bar, coins, restart and shop buttons
    assets/prefabs/ui/FinaleBar.json    the tap-power bar of the finale
    assets/prefabs/ui/WinScreen.json    reward, x3, continue, and the element meter with its offer
    assets/prefabs/ui/LoseScreen.json   the restart offer
    assets/prefabs/ui/Fader.json        the cover between levels and its loading caption

Everything is laid out on the 720x1280 portrait design, in design pixels from the top left (the
same points the recorded finger scripts tap). The HUD hangs from the top and bottom edges, the
dialogs from the centre, so taller and wider phones keep them in reach. Icons the sprite atlas
does not have are built from its shapes here (the restart arrow is a ring cut open with a
triangle at its end). Change a look or a place here and run the script again.
"""

import os

from ui_prefab import OUT, button, full, image, local, node, rect, ref, text, write


# --- the look ---------------------------------------------------------------------------------

INK = "#2b2d42"  # dark text on light panels
CREAM = "#fff8ec"  # panels
DIM = "#0b1630a6"  # behind a dialog
SHADE = "#00000059"  # pills on the HUD
ORANGE = "#ff9f1c"
GREEN = "#2fbf5b"
PURPLE = "#8e5cff"
RED = "#ef476f"
BLUE = "#3a8dff"
GOLD = "#ffc93c"
YELLOW = "#ffd166"
WHITE = "#ffffff"
SKY = "#58b9ee"

ELEMENTS = ["fire", "water", "rock", "wind", "cloud", "lightning", "note", "bug", "snake", "heart"]


# --- building blocks --------------------------------------------------------------------------


def restart_icon(name, size, color):
    """A circular arrow: a ring cut open at the top right, a triangle at the cut pointing on."""
    return node(name, [local(0, 0, size, size)], [
        node("Arc", [local(0, 0, size, size),
                     image("ring", color, filled=True, fillMethod="Radial360", fillOrigin=2,
                           fillClockwise=False, fillAmount=0.8)]),
        node("Head", [local(size * 0.3, size * 0.37, size * 0.42, size * 0.42),
                      image("play", color)], rotation=[0, 0, 25]),
    ])


def coin(name, at, size):
    return node(name, [local(at[0], at[1], size, size), image("coin", GOLD, preserveAspect=True)])


def pill_button(name, x, y, w, h, colour, caption, icon=None, id=None, edge="center",
                caption_size=44, caption_colour=WHITE, sprite="rounded", active=None):
    children = []
    if icon == "restart":
        children.append(restart_icon("Icon", h * 0.55, caption_colour))
    elif icon:
        children.append(node("Icon", [local(-w / 2 + h * 0.55, 0, h * 0.5, h * 0.5),
                                      image(icon, caption_colour, preserveAspect=True)]))
    if icon:
        children[-1]["components"][0]["anchoredPosition"][0] = -w / 2 + h * 0.55
    shift = h * 0.4 if icon else 0
    children.append(node("Caption", [local(shift, 0, w - 2 * shift, h), text(caption, caption_size,
                                                                              caption_colour)]))
    return node(name, [rect(x, y, w, h, edge), image(sprite, colour, raycast=True), button()],
                children, id=id, active=active)


# --- the HUD ----------------------------------------------------------------------------------


def hud():
    progress = node("Progress Bar", [rect(360, 142, 460, 34, "top")], [
        node("Background", [full(), image("bar", SHADE)]),
        node("Fill", [local(0, 0, 448, 22),
                      image("bar", YELLOW, filled=True, fillMethod="Horizontal", fillAmount=0.0)]),
    ], id="progress")
    level_content = node("Content", [full()], [
        node("Caption Pill", [rect(360, 72, 264, 76, "top"), image("rounded", SHADE)]),
        node("Caption", [rect(360, 72, 264, 76, "top"), text("Level 1", 44)], id="caption"),
        progress,
        node("Restart Button", [rect(74, 76, 104, 104, "top"), image("panel", CREAM, raycast=True),
                                button()],
             [restart_icon("Icon", 62, ORANGE)], id="restart"),
        node("Shop Button", [rect(104, 1146, 156, 156, "bottom"), image("panel", CREAM, raycast=True),
                             button()], [
            node("Icon", [local(0, 14, 92, 92), image("shirt", PURPLE, preserveAspect=True)]),
            node("Caption", [local(0, -50, 150, 40), text("SKINS", 30, INK)]),
        ], id="shop"),
    ])
    coins_content = node("Content", [full()], [
        node("Pill", [rect(614, 76, 188, 76, "top"), image("rounded", SHADE)]),
        coin("Coin", (0, 0), 60),
        node("Count", [rect(652, 76, 104, 70, "top"), text("0", 44, WHITE, "MiddleLeft")],
             id="count"),
    ])
    coins_content["children"][1]["components"][0] = rect(562, 76, 60, 60, "top")
    return node("HUD", [{"type": "Canvas", "sortingOrder": 10}, full()], [
        node("Level", [full(), {"type": "LevelUI", "content": ref("level/Content"),
                                "levelText": ref("caption"), "progressBar": ref("progress"),
                                "shopButton": ref("shop"), "restartButton": ref("restart"),
                                "progressBG": ref("progress/Background"),
                                "progressFill": ref("progress/Fill")}],
             [level_content], id="level"),
        node("Coins", [full(), {"type": "CoinsUI", "content": ref("coins/Content"),
                                "coinsText": ref("count")}],
             [coins_content], id="coins"),
    ])


def finale_bar():
    # Low on the screen: the fight's own bars hang from the top.
    content = node("Content", [full()], active=False, children=[
        node("Caption", [rect(390, 1084, 400, 60, "bottom"), text("POWER!", 48, YELLOW)]),
        node("Frame", [rect(390, 1150, 520, 58, "bottom"), image("bar", SHADE)], id="frame"),
        node("Fill", [rect(390, 1150, 504, 42, "bottom"),
                      image("bar", RED, filled=True, fillMethod="Horizontal", fillAmount=0.0)],
             id="fill"),
        node("Bolt Disc", [rect(122, 1150, 104, 104, "bottom"), image("circle", ORANGE)]),
        node("Bolt", [rect(122, 1150, 68, 68, "bottom"),
                      image("lightning", WHITE, preserveAspect=True)]),
    ])
    return node("Finale Bar", [{"type": "Canvas", "sortingOrder": 12}, full(),
                               {"type": "FinalUI", "hideOnInit": True, "content": ref("bar/Content"),
                                "tapBar": ref("frame"), "tapProgress": ref("fill")}],
                [content], id="bar")


# --- the end screens --------------------------------------------------------------------------


def ribbon(y, colour, caption):
    return node("Ribbon", [rect(360, y, 540, 112), image("rounded", colour)], [
        node("Caption", [local(0, 0, 520, 100), text(caption, 50)]),
    ])


def win_screen():
    content = node("Content", [full()], active=False, children=[
        node("Dim", [full(), image(None, DIM, raycast=True)]),
        node("Panel", [rect(360, 620, 624, 760), image("panel", CREAM)]),
        ribbon(252, ORANGE, "LEVEL COMPLETE!"),
        node("Stars", [rect(360, 166, 300, 90)], [
            node("Left", [local(-96, -8, 74, 74), image("star", GOLD)], rotation=[0, 0, 12]),
            node("Middle", [local(0, 6, 92, 92), image("star", GOLD)]),
            node("Right", [local(96, -8, 74, 74), image("star", GOLD)], rotation=[0, 0, -12]),
        ]),
        node("Reward Caption", [rect(360, 578, 500, 44), text("REWARD", 32, "#8d8fa6")]),
        node("Base", [rect(300, 636, 200, 64)], [
            coin("Coin", (-50, 0), 48),
            node("Amount", [local(30, 0, 110, 64), text("15", 42, INK, "MiddleLeft")], id="base"),
        ]),
        node("Multiplier Pill", [rect(450, 636, 150, 64), image("rounded", GREEN)], [
            node("Caption", [local(0, 0, 150, 64), text("X1", 38)], id="mult"),
        ]),
        node("Total", [rect(360, 726, 320, 100)], [
            coin("Coin", (-90, 0), 84),
            node("Amount", [local(40, 0, 180, 100), text("15", 84, INK, "MiddleLeft")], id="total"),
        ]),
        pill_button("X3 Button", 360, 866, 468, 124, GREEN, "x3 COINS", "play", id="x3",
                    caption_size=48),
        pill_button("Continue Button", 360, 1090, 380, 104, WHITE, "CONTINUE", id="skip",
                    caption_colour=INK, caption_size=42, sprite="panel"),
    ])
    meter = node("Content", [full()], active=False, children=[
        node("Caption", [rect(360, 340, 500, 44), text("NEXT ELEMENT", 32, "#8d8fa6")]),
        node("Complete", [rect(360, 470, 250, 250), image("soft", "#ffc93ccc")], id="complete"),
        node("Halo", [rect(360, 470, 172, 172), image("circle", "#fff3de")]),
        node("Unfilled", [rect(360, 470, 140, 140), image("fire", "#cfc8bc", preserveAspect=True)],
             id="unfilled"),
        node("Filled", [rect(360, 470, 140, 140),
                        image("fire", ORANGE, preserveAspect=True, filled=True,
                              fillMethod="Vertical", fillAmount=0.0)], id="filled"),
        pill_button("New Element Button", 360, 866, 468, 124, PURPLE, "OPEN ELEMENT", "play",
                    id="newElement", caption_size=38, active=False),
    ])
    element = node("Element Progress", [full(), {
        "type": "ElementProgress", "hideOnInit": True, "content": ref("element/Content"),
        "elementProgressBar": ref("filled"), "openedElement": ref("unfilled"),
        "completeImage": ref("complete"), "elements": ELEMENTS,
        "elementsBackground": ELEMENTS, "showRewarded": ref("newElement")}], [meter], id="element")
    return node("Win Screen", [
        {"type": "Canvas", "sortingOrder": 20}, full(), {"type": "CanvasGroup", "alpha": 0},
        {"type": "WinUI", "hideOnInit": True, "content": ref("win/Content"),
         "getX3Button": ref("x3"), "skipButton": ref("skip"),
         "openNewElementButton": ref("newElement"), "coins": ref("base"),
         "multiplyer": ref("mult"), "total": ref("total")}], [content, element], id="win")


def lose_screen():
    content = node("Content", [full()], active=False, children=[
        node("Dim", [full(), image(None, DIM, raycast=True)]),
        node("Panel", [rect(360, 600, 600, 560), image("panel", CREAM)]),
        ribbon(332, RED, "LEVEL FAILED"),
        node("Badge", [rect(360, 520, 170, 170), image("circle", RED)], [
            node("Cross", [local(0, 0, 96, 96), image("cross", WHITE)]),
        ]),
        node("Caption", [rect(360, 668, 520, 60), text("TRY AGAIN!", 44, INK)]),
        pill_button("Restart Button", 360, 800, 430, 124, ORANGE, "RESTART", "restart",
                    id="restart", caption_size=48),
    ])
    return node("Lose Screen", [
        {"type": "Canvas", "sortingOrder": 20}, full(), {"type": "CanvasGroup", "alpha": 0},
        {"type": "LoseUI", "hideOnInit": True, "content": ref("lose/Content"),
         "restartButton": ref("restart")}], [content], id="lose")


# --- between levels ---------------------------------------------------------------------------


def fader():
    return node("Fader", [{"type": "Canvas", "sortingOrder": 100}, full(), image(None, SKY),
                          {"type": "SceneFaderUI", "fadeTime": 0.5}], [
        node("Loading", [rect(455, 640, 420, 80),
                         text("Loading", 56, WHITE, "MiddleLeft"),
                         {"type": "LoadingScreen", "loadingTMP": ref("loading")}], id="loading"),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Hud.json", hud())
    write("FinaleBar.json", finale_bar())
    write("WinScreen.json", win_screen())
    write("LoseScreen.json", lose_screen())
    write("Fader.json", fader())


if __name__ == "__main__":
    main()
