#!/usr/bin/env python3
"""Writes the chest room screen assets/Scenes/ChestRoom.json: the best prize at the top, nine
chests in three rows of three, and below them the three key icons, the key video with its way
out, or the close button. Each chest carries a burst of sparks in the room's 3D space behind the
canvas, which the chest places under itself when it opens. Run again after changing the layout:
tools/chest_room/make_chest_room.py"""

import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Scenes", "ChestRoom.json")

BACKGROUND = "#FDEBD3"
INK = "#7A3B5C"
CHEST_SIZE = [250, 232]
# Centres of the chests, row by row, from the middle of the screen.
CHEST_COLUMNS = [-320, 0, 320]
CHEST_ROWS = [140, -145, -430]
SPARK_COLOURS = ["#FFD24C", "#FF8FAB", "#FFFFFF"]

ROOM = 1
CAMERA = 2
CONFETTI = 3
ids = {"next": 100}


def new_id():
    ids["next"] += 1
    return ids["next"]


def ref(obj, component):
    return {"object": obj, "component": component}


def rect(anchor, position, size):
    return {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": position,
            "sizeDelta": size}


def ui(name, anchor, position, size, components=(), children=(), oid=None, active=True):
    node = {"name": name, "layer": 5, "transformType": "Engine.RectTransform",
            "transform": rect(anchor, position, size)}
    if oid is not None:
        node["id"] = oid
    if not active:
        node["active"] = False
    node["components"] = list(components)
    if children:
        node["children"] = list(children)
    return node


def image(sprite, color="#FFFFFF", raycast=False):
    return {"type": "Engine.Image",
            "fields": {"sprite": sprite, "color": color, "raycastTarget": raycast}}


def text(value, size, color=INK, key=None):
    parts = [{"type": "Engine.Text",
              "fields": {"text": value, "fontSize": size, "alignment": 4, "raycastTarget": False,
                         "color": color}}]
    if key:
        parts.append({"type": "Tavi.UILocalization", "fields": {"key": key}})
    return parts


def button(oid, method, target=ref(ROOM, "Tavi.UIChestRoom")):
    return {"type": "Engine.Button",
            "fields": {"onClick": {"calls": [{"target": target, "method": method}]},
                       "targetGraphic": ref(oid, "Engine.Image")}}


def sparks(name, oid, position, rotation, speed, size, rate, cone):
    children = []
    for k, colour in enumerate(SPARK_COLOURS):
        children.append({
            "name": "Sparks%d" % k, "layer": 9,
            "transform": {"localRotation": [0, 0, (k - 1) * 35]},
            "components": [{"type": "Engine.ParticleSystem", "fields": {
                "loop": False, "duration": 0.4, "playOnAwake": False, "startLifetime": 1.0,
                "startSpeed": speed, "startSize": size, "startColor": colour,
                "rateOverTime": rate, "gravityModifier": 0.5, "coneAngle": cone,
                "shadowCastingMode": 0, "material": "Materials/Gameplay/Confetti"}}]})
    node = {"name": name, "layer": 9, "transform": {"localPosition": position,
                                                    "localRotation": rotation},
            "components": [], "children": children}
    if oid is not None:
        node["id"] = oid
    return node


def chest(index, x, y):
    root, closed, opened, coins, skin, best = (new_id() for _ in range(6))
    burst_root = new_id()
    burst = new_id()
    # The first emitter plays the chest's burst; its siblings follow it as one effect.
    effect = sparks("ChestSparks%d" % index, burst_root, [0, 0, 0], [-90, 0, 0], 3.5, 0.07, 90, 60)
    effect["children"][0]["id"] = burst
    view = {"type": "Tavi.ChestItemView", "fields": {
        "coinText": ref(coins, "Engine.Text"), "skinImage": ref(skin, "Engine.Image"),
        "OpenedGO": opened, "DefaultGO": closed, "particle": ref(burst, "Engine.ParticleSystem"),
        "cam": ref(CAMERA, "Engine.Camera"), "bestGroup": best}}
    coin_label = ui("Coins", [0.5, 0.5], [26, -50], [140, 70],
                    text("50", 54, "#FFFFFF"),
                    [ui("Coin", [0.5, 0.5], [-92, 0], [62, 62], [image("Sprites/UI/coin")])],
                    oid=coins)
    node = ui("Chest%d" % index, [0.5, 0.5], [x, y], CHEST_SIZE,
              [image("Sprites/UI/circle", "#00000000", raycast=True),
               button(root, "Open", ref(root, "Tavi.ChestItemView")), view],
              [ui("Best", [0.5, 0.5], [0, 10], [380, 380], [image("Sprites/UI/glow", "#FFD24C")],
                  oid=best, active=False),
               ui("Closed", [0.5, 0.5], [0, 0], CHEST_SIZE, [image("Sprites/UI/chest_closed")],
                  oid=closed),
               ui("Opened", [0.5, 0.5], [0, 0], CHEST_SIZE, [image("Sprites/UI/chest_open")],
                  [coin_label,
                   ui("Skin", [0.5, 0.5], [0, 30], [210, 210], [image("Sprites/UI/bag")],
                      oid=skin, active=False)],
                  oid=opened, active=False)],
              oid=root)
    return node, effect, root


def main():
    chests, effects, chest_ids = [], [], []
    for r, y in enumerate(CHEST_ROWS):
        for c, x in enumerate(CHEST_COLUMNS):
            node, effect, oid = chest(len(chests), x, y)
            chests.append(node)
            effects.append(effect)
            chest_ids.append(oid)

    keys = [new_id() for _ in range(3)]
    key_group, ads_group, close_group = new_id(), new_id(), new_id()
    best_coin, best_coin_text, best_skin = new_id(), new_id(), new_id()
    video_button, decline_button, close_button = new_id(), new_id(), new_id()
    confetti_burst = new_id()

    key_slots = []
    for i, oid in enumerate(keys):
        key_slots.append(ui("Slot%d" % i, [0.5, 0.5], [(i - 1) * 170, 40], [150, 150],
                            [image("Sprites/UI/key_slot")],
                            [ui("Key", [0.5, 0.5], [0, 0], [150, 150],
                                [image("Sprites/UI/key")], oid=oid)]))

    bottom = [0.5, 0]
    groups = [
        ui("KeyGroup", bottom, [0, 300], [900, 360], [],
           key_slots + [ui("Hint", [0.5, 0.5], [0, -100], [900, 90],
                           text("Tap a chest to open it", 56, INK, "chest_tap_to_open"))],
           oid=key_group),
        ui("WatchAdsGroup", bottom, [0, 300], [900, 360], [],
           [ui("GetKeys", [0.5, 0.5], [0, 10], [700, 190],
               [image("Sprites/UI/button", "#5DBE4A", raycast=True),
                button(video_button, "GetKey")],
               [ui("Icon", [0, 0.5], [100, 12], [110, 110], [image("Sprites/UI/video")]),
                ui("Caption", [0.5, 0.5], [55, 12], [520, 120],
                   text("Get 3 more keys", 62, "#FFFFFF", "chest_more_keys"))],
               oid=video_button),
            ui("NoThanks", [0.5, 0.5], [0, -150], [420, 100],
               [image("Sprites/UI/button", "#00000000", raycast=True), button(decline_button, "Close")],
               [ui("Caption", [0.5, 0.5], [0, 0], [420, 100],
                   text("No, thanks", 54, "#9A7088", "result_no_thanks"))],
               oid=decline_button)],
           oid=ads_group, active=False),
        ui("CloseGroup", bottom, [0, 300], [900, 360], [],
           [ui("Continue", [0.5, 0.5], [0, 0], [560, 180],
               [image("Sprites/UI/button", "#E85D8A", raycast=True), button(close_button, "Close")],
               [ui("Caption", [0.5, 0.5], [0, 12], [460, 120],
                   text("Continue", 72, "#FFFFFF", "common_continue"))],
               oid=close_button)],
           oid=close_group, active=False),
    ]

    top = [0.5, 1]
    header = [
        ui("Rays", top, [0, -530], [1000, 1000],
           [image("Sprites/UI/rays", "#FFFFFFB0"), {"type": "Tavi.Rotate",
                                                     "fields": {"speed": [0, 0, -12]}}]),
        ui("Title", top, [0, -225], [960, 130], text("Chest room", 88, INK, "chest_title")),
        ui("BestLabel", top, [0, -335], [800, 90],
           text("Best prize", 56, "#C0567E", "chest_best_prize")),
        ui("Glow", top, [0, -530], [460, 460], [image("Sprites/UI/glow")]),
        ui("BestCoin", top, [0, -530], [520, 240], [],
           [ui("Coin", [0.5, 0.5], [-120, 0], [200, 200], [image("Sprites/UI/coin")]),
            ui("Amount", [0.5, 0.5], [110, 0], [300, 200], text("200", 120, INK), oid=best_coin_text)],
           oid=best_coin),
        ui("BestSkin", top, [0, -530], [320, 320], [image("Sprites/UI/bag")], oid=best_skin,
           active=False),
    ]

    canvas = ui("UI", [0, 0], [0, 0], [0, 0],
                [{"type": "Engine.Canvas", "fields": {"sortingOrder": 20, "referenceWidth": 1080}}],
                header + [ui("Chests", [0.5, 0.5], [0, 0], [1080, 1000], [], chests)] + groups)
    canvas["transform"] = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

    confetti = sparks("Confetti", CONFETTI, [0, -4.5, 0], [-90, 0, 0], 9.0, 0.12, 160, 30)
    confetti["children"][0]["id"] = confetti_burst

    room = {"type": "Tavi.UIChestRoom", "fields": {
        "aliveAfterClose": False,
        "chestArray": [ref(oid, "Tavi.ChestItemView") for oid in chest_ids],
        "keyArray": keys,
        "keyGroup": key_group, "watchAdsGroup": ads_group, "closeGroup": close_group,
        "bestCoin": best_coin, "cointext": ref(best_coin_text, "Engine.Text"),
        "bestSkin": ref(best_skin, "Engine.Image"),
        "confetti": ref(confetti_burst, "Engine.ParticleSystem")}}
    scene = {"roots": [{
        "name": "ChestRoom", "layer": 8, "id": ROOM, "components": [room],
        "children": [
            {"name": "Camera", "layer": 0, "id": CAMERA,
             "transform": {"localPosition": [0, 0, -10]},
             "components": [{"type": "Engine.Camera", "fields": {
                 "depth": 5, "clearFlags": 2, "cullingMask": 769, "backgroundColor": BACKGROUND,
                 "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 60}}]},
            confetti,
        ] + effects + [canvas]}]}
    with open(OUT, "w", encoding="utf-8") as out:
        out.write("// The chest room: written by tools/chest_room/make_chest_room.py.\n")
        json.dump(scene, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
