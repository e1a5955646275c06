#!/usr/bin/env python3
"""Writes the levels that use the fill step into assets/Levels.

Each level starts from a piping level (its cake, camera poses and brushes), keeps or drops its
piping steps and adds one fill step on the top surface. The fill step carries its whole paint
rig, laid out the same way every time: the relief with its collider just above the top, the
pulsing hint, the tooltip hand that shows an idle player the drag, and far below the cake the render camera that keeps its content, its mask, white
sheet, brush disc and preview sprite. Run it again after changing the table below.
"""

import copy
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = ROOT / "assets" / "Levels"

CAKE_SIZE = 3.735
BRUSH_LAYER = 13
PREVIEW_LAYER = 14

# name, base level, background, shape, options, correct option, keep piping (scale), fill first
TABLE = [
    ("HeartFill", "FirstRing", "#FBE3EC", "Heart", ["#F27BA5", "#FFD24C", "#7FD8B4"], 0, None, True),
    ("StarRing", "FirstRing", "#E4ECFB", "Star", ["#FFD24C", "#F27BA5", "#8FB8F2"], 0, 1.4, True),
    ("CloudFill", "FirstRing", "#DDF1FA", "Cloud", ["#F27BA5", "#9FD3F2", "#FFD24C", "#B89AE8"], 1, None, True),
    ("LetterRing", "FirstRing", "#F8E6A8", "LetterA", ["#7FD8B4", "#F27BA5", "#FFD24C"], 1, 1.4, False),
    ("StripeFill", "FirstRing", "#EAF7E4", "Stripes", ["#8FB8F2", "#7FD8B4", "#F2A65A", "#F27BA5", "#B89AE8"], 2, None, True),
    ("BloomRing", "FirstRing", "#F3E4FB", "Flower", ["#B89AE8", "#FFD24C", "#F27BA5"], 0, 1.4, True),
    ("FullMoon", "FirstRing", "#E2E6F2", "Circle", ["#FFD24C", "#F2A65A", "#9FD3F2"], 0, None, True),
    ("Bullseye", "FirstRing", "#FBEFE0", "Ring", ["#F27BA5", "#7FD8B4", "#8FB8F2"], 2, 1.4, True),
]


def load(name):
    text = (LEVELS / f"{name}.json").read_text()
    return json.loads(re.sub(r"^//.*$", "", text, flags=re.M))


def ref(object_id, component):
    return {"object": object_id, "component": component}


def sprite_object(name, object_id, layer, sprite, z, masked, order, active):
    fields = {"sprite": sprite, "sortingOrder": order}
    if masked:
        fields["maskInteraction"] = 1
    return {
        "name": name,
        "id": object_id,
        "layer": layer,
        "active": active,
        "transform": {"localPosition": [0, 0, z]},
        "components": [{"type": "Engine.SpriteRenderer", "fields": fields}],
    }


def fill_step(first_id, shape, options, correct):
    step, relief, hint, rig, camera, mask, white, brush, preview, hand = range(first_id,
                                                                              first_id + 10)
    return {
        "name": "Fill " + shape,
        "id": step,
        "layer": 10,
        "components": [
            {
                "type": "Tavi.FillManual",
                "fields": {
                    "drawTexture": "Textures/Fill/" + shape,
                    "options": options,
                    "correctIndex": correct,
                    "fillSurface": ref(relief, "Tavi.FillColorSurface"),
                    "renderCamera": ref(rig, "Tavi.RenderCamera"),
                    "hint": ref(hint, "Engine.SpriteRenderer"),
                    "tooltipHand": hand,
                },
            }
        ],
        "children": [
            {
                # Lying on the top: the grid's up is the step's -z, out of the cake.
                "name": "Fill surface",
                "id": relief,
                "layer": 10,
                "transform": {"localPosition": [0, 0, -0.004], "localRotation": [-90, 0, 0]},
                "components": [
                    {"type": "Engine.MeshFilter"},
                    {"type": "Engine.MeshRenderer", "fields": {"material": "Materials/Icing"}},
                    {"type": "Tavi.FillColorSurface"},
                    {"type": "Engine.BoxCollider",
                     "fields": {"size": [CAKE_SIZE, 0.01, CAKE_SIZE]}},
                ],
            },
            {
                "name": "Hint",
                "id": hint,
                "layer": 10,
                "active": False,
                "transform": {"localPosition": [0, 0, -0.01]},
                "components": [{"type": "Engine.SpriteRenderer", "fields": {"sortingOrder": 1}}],
            },
            {
                # Above the icing, its fingertip sliding to and fro across the middle of the
                # shape; the fingertip sits at the picture's upper left.
                "name": "Tooltip hand",
                "id": hand,
                "layer": 10,
                "active": False,
                "transform": {"localPosition": [-0.45, -0.75, -1.0],
                              "localScale": [0.6, 0.6, 1]},
                "components": [
                    {"type": "Engine.SpriteRenderer",
                     "fields": {"sprite": "Sprites/Gameplay/Hand", "sortingOrder": 5}},
                    {"type": "Tavi.PatrolBehavior",
                     "fields": {"Destination": [0.75, -0.75, -1.0], "duration": 1.2}},
                ],
            },
            {
                # Far below the cake, out of every other camera's sight.
                "name": "Render camera",
                "id": rig,
                "layer": BRUSH_LAYER,
                "transform": {"localPosition": [0, 0, 300]},
                "components": [
                    {
                        "type": "Tavi.RenderCamera",
                        "fields": {
                            "brushSprite": ref(brush, "Engine.SpriteRenderer"),
                            "spriteMask": ref(mask, "Engine.SpriteMask"),
                            "renderCamera": ref(camera, "Engine.Camera"),
                            "previewfillColor": ref(preview, "Engine.SpriteRenderer"),
                            "fillWhite": white,
                        },
                    }
                ],
                "children": [
                    {
                        "name": "Camera",
                        "id": camera,
                        "layer": BRUSH_LAYER,
                        "transform": {"localPosition": [0, 0, -10]},
                        "components": [
                            {
                                "type": "Engine.Camera",
                                "fields": {
                                    # Keeps what it painted: every frame adds a stamp.
                                    "clearFlags": 4,
                                    "cullingMask": 1 << BRUSH_LAYER,
                                    "orthographic": True,
                                    "orthographicSize": 0.5,
                                    "nearClipPlane": 0.1,
                                    "farClipPlane": 30,
                                    "depth": -10,
                                },
                            }
                        ],
                    },
                    {
                        "name": "Mask",
                        "id": mask,
                        "layer": BRUSH_LAYER,
                        "components": [{"type": "Engine.SpriteMask", "fields": {"alphaCutoff": 0.2}}],
                    },
                    # The sheet clears the whole texture, so it is not masked.
                    sprite_object("White", white, BRUSH_LAYER, "Textures/Fill/RigWhite", 8,
                                  False, 0, False),
                    sprite_object("Brush", brush, BRUSH_LAYER, "Textures/Fill/RigBrush", 5,
                                  True, 1, False),
                    sprite_object("Preview", preview, PREVIEW_LAYER, "Textures/Fill/RigWhite", 6,
                                  True, 1, False),
                ],
            },
        ],
    }


def top_surface(level):
    cake = next(c for c in level["children"] if c["name"] == "Cake")
    return next(c for c in cake["children"] if c["name"] == "Top")


def make(name, base, background, shape, options, correct, piping_scale, fill_first):
    level = copy.deepcopy(load(base))
    level["name"] = name
    level["components"][0]["fields"]["backgroundColor"] = background
    top = top_surface(level)
    piping = top.get("children", [])
    if piping_scale is None:
        piping = []
    for step in piping:
        step.setdefault("transform", {})["localScale"] = [piping_scale, piping_scale, 1]
    fill = fill_step(1000, shape, options, correct)
    top["children"] = [fill] + piping if fill_first else piping + [fill]
    header = f"// Level {name}: made by tools/fill_levels/make_fill_levels.py from {base}.\n"
    (LEVELS / f"{name}.json").write_text(header + json.dumps(level, indent=2) + "\n")


def main():
    for row in TABLE:
        make(*row)


if __name__ == "__main__":
    main()
