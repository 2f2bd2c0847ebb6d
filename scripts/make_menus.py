#!/usr/bin/env python3
"""Writes the menus around a level: the skin shop, the settings panel with its switches and links,
and the testers' console.

    python3 scripts/make_menus.py      (from the repository root)

Writes
    assets/prefabs/ui/Shop.json        the skin shop: wheel of pictures, one cell per skin, close
    assets/prefabs/ui/Settings.json    the gear, the sound and vibration switches, social links
    assets/prefabs/ui/QAConsole.json   the "QA" button and its level pad (testers only)

Laid out on the 720x1280 portrait design, in design pixels from the top left (the points the
recorded finger scripts tap). The gear hangs from the bottom right corner, the QA button from the
top left under the restart button; the shop and the pad are dialogs in the middle. Icons the
sprite atlas does not have are built from its shapes here (a skin's picture is the shirt in the
skin's colour under a head). Change a look, a price or a place here and run the script again.
"""

import os

from ui_prefab import OUT, button, full, image, local, node, rect, ref, text, write


# --- the look (the same palette as the other screens) ------------------------------------------

INK = "#2b2d42"
CREAM = "#fff8ec"
SAND = "#f3e5cf"  # rows and stages on a cream panel
DIM = "#0b1630c0"
SHADE = "#00000059"
GREEN = "#2fbf5b"
PURPLE = "#8e5cff"
RED = "#ef476f"
BLUE = "#3a8dff"
GOLD = "#ffc93c"
GREY = "#b7b2aa"
WHITE = "#ffffff"
SKIN_TONE = "#f5c9a4"
HAIR = "#5a3a22"
SILHOUETTE = "#2b2d42d9"

# The runner's skins, in skin-index order (the runner prefab's Skins): name, shirt colour, price.
SKINS = [("ORANGE", "#ff7a1a", 0), ("OCEAN", "#2f6fe0", 250), ("FOREST", "#2e9e4f", 500)]
WHEEL_STEP = 210  # design pixels between two pictures on the wheel: neighbours peek in

# Settings links: the publisher's profiles and the privacy page.
PRIVACY_URL = "https://runner.example.com/privacy"

# --- building blocks --------------------------------------------------------------------------


def pill(name, place, colour, caption, size=36, caption_colour=WHITE, id=None, active=None,
         extra=None, icon=None):
    """A rounded button with a caption (and an icon left of it)."""
    w, h = place["sizeDelta"]
    children = []
    shift = 0
    if icon:
        children.append(node("Icon", [local(-w / 2 + h * 0.55, 0, h * 0.55, h * 0.55),
                                      image(icon, caption_colour, preserveAspect=True)]))
        shift = h * 0.3
    children.append(node("Caption", [local(shift, 0, w - 2 * shift, h),
                                     text(caption, size, caption_colour)]))
    comps = [place, image("rounded", colour, raycast=True), button()]
    comps += extra or []
    return node(name, comps, children, id=id, active=active)


# --- the skin shop ----------------------------------------------------------------------------


def figure(name, place, size, shadow=False, id=None, active=None):
    """A skin's picture: the shirt (the image the shop tints with the skin's colour) under a head
    with hair. A silhouette is all one dark colour."""
    head = SILHOUETTE if shadow else SKIN_TONE
    hair = SILHOUETTE if shadow else HAIR
    return node(name, [place, image("shirt", SILHOUETTE if shadow else WHITE, preserveAspect=True)], [
        node("Hair", [local(0, size * 0.6, size * 0.44, size * 0.28), image("circle", hair)]),
        node("Head", [local(0, size * 0.52, size * 0.38, size * 0.38), image("circle", head)]),
    ], id=id, active=active)


def shop_cell():
    """The template of a cell: every widget of every state; ShopItem shows those of its state."""
    w, h = 200, 300
    chosen = node("Chosen", [local(-w / 2 + 30, h / 2 - 30, 46, 46), image("circle", GREEN)],
                  [node("Check", [local(0, 0, 30, 30), image("check", WHITE)])])
    not_chosen = node("Not Chosen", [local(-w / 2 + 30, h / 2 - 30, 46, 46), image("ring", GREY)])
    lock = node("Lock", [local(w / 2 - 32, h / 2 - 32, 40, 40), image("lock", INK)])
    price = node("Buy", [local(0, -h / 2 + 42, 176, 64), image("rounded", GREEN, raycast=True),
                         button()], [
        node("Coin", [local(-52, 0, 40, 40), image("coin", GOLD, preserveAspect=True)]),
        node("Price", [local(18, 0, 110, 64), text("0", 36)]),
    ])
    select = pill("Select", local(0, -h / 2 + 42, 176, 64), BLUE, "WEAR", 34)
    locked = pill("Locked", local(0, -h / 2 + 42, 176, 64), GREY, "SOON", 34)
    picture = figure("Picture", local(0, 0, 120, 120), 120)
    shadow = figure("Shadow", local(0, 0, 120, 120), 120, shadow=True)
    cell = node("Cell", [local(0, 0, w, h), image("panel", WHITE), {
        "type": "ShopItem", "unlockButton": ref("cell/Buy"), "selectButton": ref("cell/Select"),
        "lockedButton": ref("cell/Locked"), "shadowImage": ref("cell/Shadow"),
        "characterImage": ref("cell/Picture"), "priceText": ref("cell/Buy/Price"),
        "lockImage": ref("cell/Lock"), "selectImage": ref("cell/Chosen"),
        "noSelectImage": ref("cell/Not Chosen")}],
        [picture, shadow, not_chosen, chosen, lock, price, select, locked], id="cell",
        active=False)
    return cell


def shop():
    skins = []
    for i, (_, colour, price) in enumerate(SKINS):
        skins.append({"shadowSprite": "shirt", "characterSprite": "shirt", "characterColor": colour,
                      "wheelXposition": -WHEEL_STEP * i, "skinPrice": price})
    wheel_picture = figure("Wheel Picture", local(0, -30, 180, 180), 180, id="wheelPicture",
                           active=False)
    content = node("Content", [full()], [
        node("Dim", [full(), image(None, DIM, raycast=True)]),
        node("Panel", [rect(360, 660, 672, 980), image("panel", CREAM)]),
        node("Title", [rect(360, 238, 400, 80), text("SKINS", 64, INK)]),
        node("Coins Pill", [rect(360, 318, 200, 64), image("rounded", SHADE)], [
            node("Coin", [local(-62, 0, 46, 46), image("coin", GOLD, preserveAspect=True)]),
            node("Count", [local(20, 0, 120, 60), text("0", 38, WHITE, "MiddleLeft")], id="count"),
        ], id="coins"),
        node("Stage", [rect(360, 540, 600, 340), image("panel", SAND)]),
        node("Spot", [rect(360, 660, 300, 60), image("circle", "#00000026")]),
        node("Wheel", [rect(360, 540, 10, 10)], [wheel_picture], id="wheel"),
        node("Cells", [rect(360, 880, 10, 10)], [shop_cell()], id="cells"),
        node("Close", [rect(640, 210, 96, 96), image("circle", RED, raycast=True), button()],
             [node("Cross", [local(0, 0, 50, 50), image("cross", WHITE)])], id="close"),
        node("Hint", [rect(360, 1100, 600, 50), text("Buy skins with the coins you win", 30, INK,
                                                     bold=False)]),
    ], id="content")
    return node("Shop", [{"type": "Canvas", "sortingOrder": 30}, full(),
                         {"type": "ShopIniter", "skinObjects": skins,
                          "shopnItemPrefab": ref("cell"), "wheelImagePrefab": ref("wheelPicture"),
                          "wheelContent": ref("wheel"), "shopContent": ref("cells"),
                          "cellSpacing": 216},
                         {"type": "ShopUI", "shopContent": ref("content"),
                          "closeButton": ref("close"), "wheelMoveDuration": 0.5},
                         # on the root, which is always on, so it is set up with the other screens
                         {"type": "CoinsUI", "content": ref("coins"), "coinsText": ref("count")}],
                [content])


# --- settings ---------------------------------------------------------------------------------


def switch_row(name, y, icon, caption, row_id):
    """A whole-row button with the setting's icon, its name and a sliding switch that shows it."""
    switch = node("Switch", [local(130, 0, 116, 60), image("bar", GREY),
                             {"type": "Toggle", "isOn": False, "transition": "None"},
                             {"type": "SwitchToggle", "uiHandleRectTransform": ref(row_id + "/Switch/Handle"),
                              "backgroundActiveColor": GREEN}], [
        node("Handle", [local(-28, 0, 48, 48), image("circle", WHITE)]),
    ])
    return node(name, [local(0, y, 404, 104), image("rounded", SAND, raycast=True), button()], [
        node("Icon", [local(-160, 0, 64, 64), image(icon, INK, preserveAspect=True)]),
        node("Caption", [local(-36, 0, 180, 60), text(caption, 27, INK, "MiddleLeft")]),
        switch,
    ], id=row_id)


def settings():
    panel = node("Panel", [rect(470, 790, 440, 500), {"type": "CanvasGroup"}], [
        node("Underlay", [full(), image("panel", CREAM, raycast=True)], id="underlay"),
        node("Title", [local(0, 200, 400, 60), text("SETTINGS", 40, INK)]),
        switch_row("Sound", 110, "sound", "SOUND", "soundRow"),
        switch_row("Vibration", -6, "vibration", "VIBRATION", "vibrationRow"),
        pill("Instagram", local(-104, -118, 196, 72), PURPLE, "INSTAGRAM", 26,
             extra=[{"type": "SocialButton", "network": "instagram"}]),
        pill("Twitter", local(104, -118, 196, 72), BLUE, "TWITTER", 26,
             extra=[{"type": "SocialButton", "network": "twitter"}]),
        node("Privacy", [local(0, -198, 300, 50), image(None, "#00000000", raycast=True), button(),
                         {"type": "UrlButton", "url": PRIVACY_URL}], [
            node("Caption", [full(), text("Privacy policy", 28, BLUE, bold=False)]),
        ]),
    ], id="panel", active=False)
    gear = node("Gear", [rect(636, 1150, 112, 112, "bottom-right"), image("circle", SHADE, raycast=True),
                         button()], [
        node("Icon", [local(0, 0, 76, 76), image("gear", WHITE)]),
    ], id="gear")
    return node("Settings", [{"type": "Canvas", "sortingOrder": 15}, full(), {
        "type": "SettingsUI", "soundOn": "sound", "soundOff": "sound-off",
        "vibrationOn": "vibration", "vibrationOff": "vibration-off",
        "soundButton": ref("soundRow"), "vibrationButton": ref("vibrationRow"),
        "underlayImage": ref("underlay"), "settings": ref("gear"), "sound": ref("soundRow/Icon"),
        "vibration": ref("vibrationRow/Icon"), "panel": ref("panel"),
        "soundSwitch": ref("soundRow/Switch"), "vibrationSwitch": ref("vibrationRow/Switch")}],
        [panel, gear])


# --- the testers' console ---------------------------------------------------------------------

PAD = [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], ["<", "0", "GO"]]


def qa_console():
    keys = []
    for row, labels in enumerate(PAD):
        for col, label in enumerate(labels):
            x, y = (col - 1) * 118, 70 - row * 96
            if label == "GO":
                keys.append(pill("Load", local(x, y, 106, 84), GREEN, "GO", 36, id="load"))
            elif label == "<":
                keys.append(pill("Erase", local(x, y, 106, 84), RED, "DEL", 30, id="erase"))
            else:
                keys.append(pill("Digit " + label, local(x, y, 106, 84), SAND, label, 40, INK,
                                 id="digit" + label))
    panel = node("Panel", [rect(360, 620, 420, 600), image("panel", CREAM, raycast=True)], [
        node("Title", [local(0, 250, 380, 56), text("QA: PLAY LEVEL", 34, INK)]),
        node("Field", [local(0, 172, 340, 76), image("rounded", WHITE)], [
            node("Text", [full(), text("", 44, INK)], id="field"),
        ]),
    ] + keys, id="qaPanel", active=False)
    show = pill("QA Button", rect(74, 196, 100, 56, "top"), PURPLE, "QA", 30, id="qaButton")
    return node("QA Console", [{"type": "Canvas", "sortingOrder": 110}, full(), {
        "type": "QAConsole", "showQAConsoleButton": ref("qaButton"), "qaPanel": ref("qaPanel"),
        "levelInputField": ref("field"), "loadLevelButton": ref("load"),
        "digitButtons": [ref("digit" + str(d)) for d in range(10)], "eraseButton": ref("erase")}],
        [show, panel])


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Shop.json", shop())
    write("Settings.json", settings())
    write("QAConsole.json", qa_console())


if __name__ == "__main__":
    main()
