#!/usr/bin/env python3
"""Writes the shop screen, assets/Scenes/Shop.json: two pages of six character cards in a
horizontal scroll view with its page dots, the random-unlock button with its price, the
video button, the back button, and the preview stage where the selected character pipes a
sample stroke (a camera on the brush-preview layer, a light, the guide path and its brush).
Run it again after changing the layout; the result is committed."""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")

UI = 5
BRUSH_PREVIEW = 12
PAGES = 2
COLUMNS = 3
ROWS = 2
CARD = 290
PAGE_WIDTH = 1080
VIEW_HEIGHT = 660

next_id = [100]


def new_id():
    next_id[0] += 1
    return next_id[0]


def ref(obj, component):
    return {"object": obj, "component": component}


def rect(name, obj_id=None, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None,
         components=None, children=None, active=True, layer=UI):
    node = {"name": name, "layer": layer, "transformType": "Engine.RectTransform",
            "transform": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                          "anchoredPosition": list(pos), "sizeDelta": list(size)}}
    if pivot:
        node["transform"]["pivot"] = list(pivot)
    if obj_id is not None:
        node["id"] = obj_id
    if not active:
        node["active"] = False
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def image(sprite=None, color="#FFFFFF", raycast=False, preserve=False):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if preserve:
        fields["preserveAspect"] = True
    return {"type": "Engine.Image", "fields": fields}


def text(value, size, color="#FFFFFF", alignment=4):
    return {"type": "Engine.Text", "fields": {"text": value, "fontSize": size,
                                              "alignment": alignment, "raycastTarget": False,
                                              "color": color}}


def localised(key):
    return {"type": "Tavi.UILocalization", "fields": {"key": key}}


def button(obj_id, target, method, shop_id=1, component="Tavi.UIShop"):
    return {"type": "Engine.Button",
            "fields": {"onClick": {"calls": [{"target": ref(target if target else shop_id,
                                                            component), "method": method}]},
                       "targetGraphic": ref(obj_id, "Engine.Image")}}


def card(index):
    page, slot = divmod(index, COLUMNS * ROWS)
    row, column = divmod(slot, COLUMNS)
    x = page * PAGE_WIDTH + PAGE_WIDTH / 2 + (column - 1) * 320
    y = (0.5 - row) * 320
    # No particles on the cards: the canvas draws no emitters, so the turn is the effect.
    card_id, panel_id, image_id, unknown_id, select_id, tick_id = (new_id() for _ in range(6))
    view = {"type": "Tavi.CharacterItemView",
            "fields": {"image": ref(image_id, "Engine.Image"), "selectButton": select_id,
                       "selectedIcon": ref(tick_id, "Engine.Image"), "unknown": unknown_id,
                       "panel": ref(panel_id, "Engine.RectTransform")}}
    panel = rect("Panel", panel_id, size=(CARD, CARD),
                 components=[image("Sprites/UI/card")],
                 children=[
                     rect("Picture", image_id, pos=(0, 8), size=(230, 230),
                          components=[image(preserve=True)]),
                     rect("Unknown", unknown_id, pos=(0, 4), size=(170, 170),
                          components=[image("Sprites/UI/question")]),
                     rect("Selected", tick_id, anchor=(1, 1), pos=(-36, -36), size=(84, 84),
                          components=[image("Sprites/UI/circle", "#5BBF4A")],
                          children=[rect("Check", size=(52, 52),
                                         components=[image("Sprites/Gameplay/Check")])]),
                 ])
    select = rect("Select", select_id, size=(CARD, CARD),
                  components=[image(None, "#FFFFFF00", raycast=True),
                              button(select_id, card_id, "Select",
                                     component="Tavi.CharacterItemView")])
    return rect("Item %d" % (index + 1), card_id, anchor=(0, 0.5), pos=(x, y),
                size=(CARD, CARD), components=[view], children=[panel, select])


def brush_object(brush_id):
    with open(os.path.join(ASSETS, "Brushes", "RoundSwell.json")) as f:
        source = json.load(f)
    tip, brush = source["components"]
    brush = json.loads(json.dumps(brush))
    brush["fields"]["tip"] = ref(brush_id, "Tavi.BrushTip")
    return {"name": "Brush", "id": brush_id, "layer": BRUSH_PREVIEW,
            "components": [tip, brush]}


def guide_path(path_id):
    # A wave across the stage: three humps from left to right.
    points, commands = [], []
    steps = 60
    for i in range(steps + 1):
        t = i / steps
        x = -1.0 + 2.0 * t
        y = 0.24 * math.sin(t * math.pi * 3.0)
        points.append({"x": round(x, 4), "y": round(y, 4)})
        commands.append(0 if i == 0 else 1)
    return {"name": "Path", "id": path_id, "layer": BRUSH_PREVIEW,
            "components": [{"type": "Tavi.BezierPath",
                            "fields": {"svgPoints": points, "svgCommands": commands}}]}


def main():
    cards = [card(i) for i in range(PAGES * COLUMNS * ROWS)]
    card_ids = [c["id"] for c in cards]
    dot_ids = [new_id() for _ in range(PAGES)]
    PANEL, PRICE, UNLOCK, SCROLL, CONTENT, VIDEO, BACK = (new_id() for _ in range(7))
    BRUSH, PATH = new_id(), new_id()

    shop = {"type": "Tavi.UIShop", "fields": {
        "aliveAfterClose": False,
        "characterItems": [ref(i, "Tavi.CharacterItemView") for i in card_ids],
        "animation": ref(PANEL, "Engine.RectTransform"),
        "priceText": ref(PRICE, "Engine.Text"),
        "unlockRandomButton": ref(UNLOCK, "Engine.Button"),
        "scroll": ref(SCROLL, "Engine.ScrollRect"),
        "dots": [ref(i, "Engine.Image") for i in dot_ids],
        "brush": ref(BRUSH, "Tavi.Brush"),
        "strokeMaterial": "Materials/Cream",
        "path": ref(PATH, "Tavi.BezierPath")}}

    dots = [rect("Dot %d" % (i + 1), d, pos=((i - (PAGES - 1) / 2) * 56, 0), size=(32, 32),
                 components=[image("Sprites/UI/dot", "#121633")])
            for i, d in enumerate(dot_ids)]

    sheet = rect("Sheet", anchor=(0.5, 0), pos=(0, 650), size=(1040, 1180),
                 components=[image("Sprites/UI/panel", "#FFF7F9")],
                 children=[
                     rect("Title", anchor=(0.5, 1), pos=(0, -66), size=(700, 100),
                          components=[text("Characters", 64, "#7A3B5C"),
                                      localised("shop_title")]),
                 ])

    scroll = rect("Scroll", SCROLL, anchor=(0.5, 0), pos=(0, 800), size=(PAGE_WIDTH, VIEW_HEIGHT),
                  components=[image(None, "#FFFFFF00", raycast=True), {"type": "Engine.RectMask"},
                              {"type": "Engine.ScrollRect",
                               "fields": {"content": ref(CONTENT, "Engine.RectTransform"),
                                          "vertical": False, "movementType": 2}}],
                  children=[rect("Content", CONTENT, anchor=(0, 0.5), pivot=(0, 0.5),
                                 size=(PAGES * PAGE_WIDTH, VIEW_HEIGHT), children=cards)])

    unlock = rect("Unlock", UNLOCK, anchor=(0.5, 0), pos=(-240, 290), size=(500, 170),
                  components=[image("Sprites/UI/button", "#E85D8A", raycast=True),
                              button(UNLOCK, 1, "UnlockRandom")],
                  children=[
                      rect("Caption", pos=(0, 30), size=(440, 70),
                           components=[text("Unlock random", 46), localised("shop_unlock_random")]),
                      rect("Coin", pos=(-56, -32), size=(56, 56),
                           components=[image("Sprites/UI/coin")]),
                      rect("Price", PRICE, pos=(34, -32), size=(160, 64),
                           components=[text("500", 48)]),
                  ])
    video = rect("Video", VIDEO, anchor=(0.5, 0), pos=(270, 290), size=(440, 170),
                 components=[image("Sprites/UI/button", "#5BBF4A", raycast=True),
                             button(VIDEO, 1, "WatchAd")],
                 children=[
                     rect("Icon", pos=(-120, 8), size=(110, 110),
                          components=[image("Sprites/UI/video")]),
                     rect("Coin", pos=(20, 8), size=(60, 60), components=[image("Sprites/UI/coin")]),
                     rect("Amount", pos=(100, 8), size=(150, 70), components=[text("+100", 52)]),
                 ])
    back = rect("Back", BACK, anchor=(0, 1), pos=(110, -110), size=(130, 130),
                components=[image("Sprites/UI/circle", "#FFFFFF", raycast=True),
                            button(BACK, 1, "Close")],
                children=[rect("Arrow", size=(70, 70), components=[image("Sprites/UI/close", "#E85D8A")])])

    panel = rect("Panel", PANEL, anchor=(0, 0), pivot=(0, 0), size=(1080, 1920),
                 children=[sheet, scroll,
                           rect("Dots", anchor=(0.5, 0), pos=(0, 440), size=(150, 56), components=[image("Sprites/UI/button", "#E85D8A")], children=dots),
                           unlock, video, back])

    ui = {"name": "UI", "layer": UI, "transformType": "Engine.RectTransform",
          "transform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Engine.Canvas",
                          "fields": {"sortingOrder": 20, "referenceWidth": 1080}}],
          "children": [panel]}

    camera = {"name": "Camera", "layer": 0,
              "transform": {"localPosition": [0, 8.04, -6.75], "localRotation": [61, 0, 0]},
              "components": [{"type": "Engine.Camera", "fields": {
                  "depth": 5, "clearFlags": 2, "cullingMask": 1 << BRUSH_PREVIEW,
                  "backgroundColor": "#FBE3EC", "fieldOfView": 40, "nearClipPlane": 0.3,
                  "farClipPlane": 60}}]}
    light = {"name": "Light", "layer": 0, "transform": {"localRotation": [50, -30, 0]},
             "components": [{"type": "Engine.Light",
                             "fields": {"color": "#FFF6EE", "intensity": 1.05, "shadows": 0}}]}
    stage = {"name": "Stage", "layer": BRUSH_PREVIEW,
             "transform": {"localPosition": [0, 0, 0], "localRotation": [90, 0, 0],
                           "localScale": [1, 1, 1]},
             "children": [guide_path(PATH)]}

    root = {"name": "Shop", "id": 1, "layer": UI, "components": [shop],
            "children": [camera, light, stage, brush_object(BRUSH), ui]}
    header = ("// The shop: pages of character cards, the random unlock with its price, coins "
              "for a video, and the selected character piping a sample. Written by "
              "tools/shop_screen/make_shop.py.\n")
    with open(os.path.join(ASSETS, "Scenes", "Shop.json"), "w") as f:
        f.write(header)
        json.dump({"roots": [root]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
