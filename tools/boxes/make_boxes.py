#!/usr/bin/env python3
"""Writes the cake-box templates below assets/Boxes/, the box list assets/BoxData.json and the
box effect assets/BoxFx.json from the table below. Each box is the baked box meshes
(tools/cake_bake) in three colours and a lid whose decoration steps are one-colour strokes
along the shapes listed. Run again after changing the table: tools/boxes/make_boxes.py"""

import json
import math
import os

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
# Just above the baked lid: body 1.75 high, lid 0.35 high overlapping the body by a quarter.
LID_TOP = round(1.75 - 0.35 / 4 + 0.35 + 0.01, 4)
SLIDE_IN_FROM = [9, 0, 0]


def circle(r, n=40, start=math.pi / 2):
    return [(r * math.cos(start - 2 * math.pi * i / n), r * math.sin(start - 2 * math.pi * i / n))
            for i in range(n + 1)]


def heart(s, n=48):
    pts = []
    for i in range(n + 1):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((s * x / 17, s * y / 17))
    return pts


def star(r_out, r_in, points=5):
    pts = []
    for i in range(points * 2 + 1):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 - math.pi * i / points
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def wave(width, height, y, waves=3, n=48):
    return [(-width / 2 + width * i / n, y + height * math.sin(2 * math.pi * waves * i / n))
            for i in range(n + 1)]


def spiral(r, turns=2.5, n=80):
    return [(r * i / n * math.cos(2 * math.pi * turns * i / n),
             r * i / n * math.sin(2 * math.pi * turns * i / n)) for i in range(n + 1)]


BOXES = [
    {"name": "Rose", "color": "#F7B6C8", "capColor": "#FFE1EA", "strapColor": "#E8527A",
     "lid": [("#FFFFFF", circle(1.25)), ("#E8527A", heart(0.8))]},
    {"name": "Mint", "color": "#A8E6CF", "capColor": "#E3FFF3", "strapColor": "#FF8FAB",
     "lid": [("#FF8FAB", wave(2.6, 0.22, 0.65)), ("#5BB89A", wave(2.6, 0.22, -0.65)),
             ("#FFFFFF", circle(0.38))]},
    {"name": "Lemon", "color": "#FFE38A", "capColor": "#FFF6CF", "strapColor": "#7FA7FF",
     "lid": [("#FFFFFF", circle(1.3)), ("#F29E38", star(0.95, 0.4))]},
    {"name": "Berry", "color": "#C7B6FF", "capColor": "#EFE9FF", "strapColor": "#FFD24C",
     "lid": [("#7A5CE0", spiral(1.15)), ("#FFD24C", circle(1.35))]},
]


def path_object(oid, points):
    return {
        "name": "Path", "id": oid, "layer": 8,
        "components": [{"type": "Tavi.BezierPath", "fields": {
            "svgPoints": [{"x": round(x, 4), "y": round(y, 4)} for x, y in points],
            "svgCommands": [0] + [1] * (len(points) - 1)}}],
    }


def mesh_object(name, mesh, oid):
    return {
        "name": name, "id": oid, "layer": 8,
        "components": [
            {"type": "Engine.MeshFilter", "fields": {"mesh": "Meshes/Boxes/" + mesh}},
            {"type": "Engine.MeshRenderer", "fields": {"material": "Materials/Box"}},
        ],
    }


def brush_object(oid):
    with open(os.path.join(ASSETS, "Brushes", "Round.json")) as f:
        brush = json.load(f)
    brush["id"] = oid
    brush["name"] = "Round"
    for c in brush["components"]:
        if c["type"] == "Tavi.Brush":
            c["fields"]["tip"] = {"object": oid, "component": "Tavi.BrushTip"}
            c["fields"]["size"] = {"keys": [{"time": 0.0, "value": 0.16, "inTangent": 0.0,
                                             "outTangent": 0.0},
                                            {"time": 1.0, "value": 0.16, "inTangent": 0.0,
                                             "outTangent": 0.0}]}
    return brush


def box_template(box):
    brush_id = 90
    steps = []
    for k, (color, points) in enumerate(box["lid"]):
        step_id, path_id = 20 + 2 * k, 21 + 2 * k
        steps.append({
            "name": "Step %d" % k, "id": step_id, "layer": 8,
            "components": [{"type": "Tavi.SingleColorStroke", "fields": {
                "path": {"object": path_id, "component": "Tavi.BezierPath"},
                "color": color,
                "brush": {"object": brush_id, "component": "Tavi.Brush"},
                "strokeMaterial": "Materials/Cream"}}],
            "children": [path_object(path_id, points)],
        })
    model = {
        "name": "Model", "id": 2, "layer": 8,
        "children": [
            dict(mesh_object("Cap", "Cap", 3)),
            mesh_object("Strap", "Strap", 4),
            mesh_object("Body", "Body", 5),
            {"name": "Lid", "id": 6, "layer": 8,
             "transform": {"localPosition": [0, LID_TOP, 0], "localRotation": [90, 0, 0]},
             "components": [{"type": "Tavi.CakeSurface", "fields": {"type": 0}}],
             "children": steps},
        ],
    }
    return {
        "name": box["name"], "id": 1, "layer": 8,
        "transform": {"localPosition": SLIDE_IN_FROM},
        "components": [{"type": "Tavi.CakeBox", "fields": {
            "color": box["color"], "capColor": box["capColor"], "strapColor": box["strapColor"],
            "upgrade": "Materials/BoxGold",
            "cap": 3,
            "surface": {"object": 6, "component": "Tavi.CakeSurface"}}}],
        "children": [model, {"name": "Brushes", "layer": 8, "children": [brush_object(brush_id)]}],
    }


def burst(name, color, tilt):
    return {"name": name, "layer": 9, "transform": {"localRotation": [0, 0, tilt]},
            "components": [{"type": "Engine.ParticleSystem", "fields": {
                "loop": False, "duration": 0.8, "playOnAwake": True, "startLifetime": 1.6,
                "startSpeed": 4.5, "startSize": 0.14, "startColor": color, "rateOverTime": 60,
                "gravityModifier": 0.5, "coneAngle": 40, "shadowCastingMode": 0,
                "material": "Materials/Gameplay/Sparkle"}}]}


def box_fx():
    return {"name": "BoxFx", "layer": 9, "transform": {"localRotation": [-90, 0, 0]},
            "children": [burst("Gold", "#FFD24C", 0), burst("White", "#FFFFFF", 35),
                         burst("Pink", "#FF8FAB", -35)]}


def write(path, header, data):
    with open(os.path.join(ASSETS, path), "w") as f:
        f.write("// " + header + " Made by tools/boxes/make_boxes.py.\n")
        f.write(json.dumps(data, indent=1) + "\n")


def main():
    os.makedirs(os.path.join(ASSETS, "Boxes"), exist_ok=True)
    for box in BOXES:
        write(os.path.join("Boxes", box["name"] + ".json"),
              "Cake box %s: body, strap and lid, and the lid's decoration." % box["name"],
              box_template(box))
    write("BoxData.json", "The cake boxes in the order they are handed out.",
          {"boxes": [b["name"] for b in BOXES]})
    write("BoxFx.json", "Sparkles around a box being upgraded.", box_fx())
    materials = {"Box": "#FFFFFF", "BoxGold": "#F2C14E"}
    for name, color in materials.items():
        with open(os.path.join(ASSETS, "Materials", name + ".mat.json"), "w") as f:
            f.write(json.dumps({"shader": "Tavi/LitShadowed",
                                "colors": [{"name": "_Color", "value": color}]}) + "\n")


if __name__ == "__main__":
    main()
