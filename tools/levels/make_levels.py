#!/usr/bin/env python3
"""Writes the levels built from a shipped level and an SVG design into assets/Levels.

Each row of LEVELS names a base level (its brushes, surfaces, steps and camera poses), an SVG
design in tools/levels/ whose paths replace the paths of the base's top-surface steps in order,
and the look: cake size, option colours, sections, cake, topping, board and background colours,
and the finish (the cake's and the rim's textures). Each row of RESTYLED gives a level that
another tool writes (tools/fill_levels, tools/sprinkles) its size, look and finish in place, so
run this script after those. The paths go through tools/path_import, so build it first. Run from
the repository root:

    cmake --build --preset default --target path_import
    python3 tools/levels/make_levels.py
"""
import copy
import json
import pathlib
import re
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = ROOT / "assets" / "Levels"
DESIGNS = ROOT / "tools" / "levels"
IMPORTER = ROOT / "build" / "default" / "tools" / "path_import" / "path_import"

# Per cake size: cake field values and the height of the top surface above the board.
SIZES = {
    "Small": {"size": 2.4, "previewCamSize": 1.56, "top": 1.0, "scale": 0.8},
    "Medium": {"size": 3.0, "previewCamSize": 1.95, "top": 1.2, "scale": 1.0},
    "Large": {"size": 3.6, "previewCamSize": 2.34, "top": 1.3, "scale": 1.2},
}

# Option sets: the first entries are what the sections name, the rest are the decoys.
PALETTES = {
    "rose": ["#F27BA5", "#FFD24C", "#FFF8F0"],
    "mint": ["#7FD8B4", "#F27BA5", "#FFF8F0"],
    "sky": ["#8FB8F2", "#FFD24C", "#FFFFFF"],
    "lemon": ["#FFD24C", "#B89AE8", "#FFF8F0"],
    "berry": ["#B99AF0", "#F27BA5", "#FFF8F0"],
    "peach": ["#F2A65A", "#7FD8B4", "#FFF8F0"],
    "choc": ["#8B5A3C", "#F7C6D9", "#FFF3E0"],
    "cherry": ["#E5484D", "#FFFFFF", "#7FD8B4"],
    "sea": ["#3EC1F3", "#FFFFFF", "#FFD24C"],
    "rainbow": ["#E5484D", "#F2A65A", "#FFD24C", "#7FD8B4"],
}

# Cake looks: cake colour, topping colour, board colour.
LOOKS = {
    "vanilla": ("#FFF8E1", "#FFFFFF", "#F3C98B"),
    "strawberry": ("#FFE0EA", "#FFFFFF", "#EFA3C3"),
    "pistachio": ("#E6F5DC", "#FFFFFF", "#9ED3A4"),
    "blueberry": ("#E3E8FB", "#FFFFFF", "#9FB4EE"),
    "lavender": ("#F2EAFE", "#FFFFFF", "#C2A8EE"),
    "chocolate": ("#C9A286", "#FFF3E0", "#8B5A3C"),
    "caramel": ("#F6DDB5", "#FFFFFF", "#D9A066"),
    "lemon": ("#FFF6C7", "#FFFFFF", "#F2D45C"),
}


# Finishes: the cake's texture and the rims' texture, both tinted by the look's colours.
FINISHES = {
    "smooth": ("Textures/Cake/Frosting", "Textures/Cake/Rope"),
    "ruffled": ("Textures/Cake/Ruffles", "Textures/Cake/Beads"),
    "pearled": ("Textures/Cake/Pearls", "Textures/Cake/Shells"),
    "beaded": ("Textures/Cake/Frosting", "Textures/Cake/Beads"),
    "shelled": ("Textures/Cake/Ruffles", "Textures/Cake/Shells"),
}


def row(name, base, design=None, size=None, palette=None, sections=None, look=None,
        background=None, fill=None, sprinkle=None, extra_side=None, finish=None):
    return dict(name=name, base=base, design=design, size=size, palette=palette,
                sections=sections, look=look, background=background, fill=fill,
                sprinkle=sprinkle, extra_side=extra_side, finish=finish)


def restyle(name, size=None, look=None, background=None, finish=None):
    return dict(name=name, size=size, look=look, background=background, finish=finish)


# sections: one string per piping step in order; "/" separates sections, "+" twists colours.
LEVELS_TABLE = [
    row("PlainRing", "FirstRing", "PlainRing", "Small", "mint", ["0"], "pistachio", "#E4F4EC", finish="beaded"),
    row("Pretzel", "FirstRing", "Pretzel", "Medium", "choc", ["0"], "caramel", "#FBEBD7", finish="shelled"),
    row("SnailShell", "FirstRing", "SnailShell", "Large", "lemon", ["0"], "lemon", "#FFF4C9", finish="ruffled"),
    row("SunBurst", "FirstRing", "SunBurst", "Medium", "peach", ["0/1"], "vanilla", "#FDE9D4", finish="pearled"),
    row("CloverLeaf", "FirstRing", "CloverLeaf", "Small", "mint", ["0/1"], "pistachio", "#E2F2FB"),
    row("PinkPillow", "FirstRing", "PinkPillow", "Large", "rose", ["0/1/0/1"], "strawberry",
        "#FCE4EE", finish="ruffled"),
    row("TwinHearts", "DoubleRing", "TwinHearts", "Medium", "cherry", ["0", "1"], "strawberry",
        "#FFE3E3", finish="pearled"),
    row("StarAndRing", "DoubleRing", "StarAndRing", "Large", "sky", ["0", "1"], "blueberry",
        "#DDE7FB", finish="shelled"),
    row("Candy", "FirstRing", "Candy", "Small", "rose", ["0+2"], "strawberry", "#EFE4FB", finish="beaded"),
    row("Galaxy", "Twister", "Galaxy", "Medium", "berry", ["0+2", "1"], "lavender", "#E0DCF7", finish="ruffled"),
    row("Bows", "Twister", "Bows", "Large", "cherry", ["0+1", "0+1"], "vanilla", "#FDEBE0", finish="pearled"),
    row("Crown", "Zigzag", "Crown", "Medium", "lemon", ["0", "1"], "caramel", "#F8EBD0", finish="shelled"),
    row("Seaside", "Waves", "Seaside", "Large", "sea", ["0", "1", "0"], "blueberry", "#D8F0FA", finish="ruffled"),
    row("Ripples", "Waves", "Ripples", "Medium", "mint", ["0", "1", "0+1"], "pistachio",
        "#E6F6EE", finish="beaded"),
    row("Blossom", "Daisy", "Blossom", "Small", "rose", ["0/2", "1"], "vanilla", "#FFF0F4", finish="pearled"),
    row("Snowflake", "StarLight", "Snowflake", "Medium", "sky", ["0+2", "1"], "blueberry",
        "#E9F0FB", finish="shelled"),
    row("Gemstone", "Waves", "Gemstone", "Large", "berry", ["0/1", "1+2", "0"], "lavender",
        "#EDE4FB", finish="ruffled"),
    row("Rosette", "Rainbow", "Rosette", "Medium", "rainbow", ["0", "1", "2", "3"], "vanilla",
        "#FFF1DE", finish="pearled"),
    row("LoveLetter", "DoubleRing", "LoveLetter", "Medium", "cherry", ["1/0", "0+1"],
        "strawberry", "#FBE0E0", finish="beaded"),
    row("Meadow", "Zigzag", "Meadow", "Large", "peach", ["0/2", "1+2"], "pistachio", "#E4F3D8"),
    # A top and a side.
    row("LaceBorder", "BerryBorder", "Lace", None, "mint", ["0", "1/0"], "pistachio", "#E2F4EA", finish="ruffled"),
    row("Wreath", "BerryBorder", "Wreath", None, "cherry", ["0+1", "1"], "vanilla", "#FDE4E0", finish="pearled"),
    row("ChocoBand", "BerryBorder", "Pebble", None, "choc", ["0", "0+1"], "chocolate",
        "#F3E3D3", finish="shelled"),
    # A top and two side bands.
    row("CometTiers", "BerryBorder", "Comet", None, "sky", ["0", "1/0", "1"], "blueberry",
        "#DCE8FA", extra_side=0.95, finish="beaded"),
    row("SweetieTiers", "BerryBorder", "Sweetie", None, "rose", ["0", "0+1", "1/0"],
        "strawberry", "#FBE6EE", extra_side=0.95, finish="ruffled"),
    row("WheelTiers", "BerryBorder", "Wheel", None, "lemon", ["0/1", "1", "0+1"], "lemon",
        "#FFF5D2", extra_side=0.95, finish="pearled"),
    # Fill steps: the option colours and the correct one.
    row("PeachHeart", "HeartFill", look="caramel", background="#FDE8D6",
        fill=(["#F2A65A", "#8FB8F2", "#F27BA5"], 0), finish="shelled", size="Large"),
    row("LemonStar", "StarRing", look="lemon", background="#FFF6CF", palette="lemon",
        sections=["0"], fill=(["#8FB8F2", "#FFD24C", "#B89AE8"], 1), finish="beaded"),
    row("MintCloud", "CloudFill", look="pistachio", background="#E1F5EA",
        fill=(["#FFD24C", "#7FD8B4", "#F27BA5"], 1), finish="beaded"),
    row("BerryBloom", "BloomRing", look="lavender", background="#EDE2FB", palette="rose",
        sections=["0+2"], fill=(["#F27BA5", "#B89AE8", "#FFD24C"], 1), finish="shelled", size="Large"),
    row("SkyMoon", "FullMoon", look="blueberry", background="#DCE6F8",
        fill=(["#8FB8F2", "#FFFFFF", "#F2A65A"], 0), finish="ruffled"),
    row("CherryTarget", "Bullseye", look="strawberry", background="#FDE2E2", palette="cherry",
        sections=["1"], fill=(["#E5484D", "#FFFFFF", "#7FD8B4"], 0), finish="ruffled"),
    # Sprinkle steps: the design the sprinkles follow and the correct sprinkle kind.
    row("ConfettiTop", "SprinkleParty", "Confetti", look="lemon", background="#FFF1C2",
        sprinkle=1, finish="pearled"),
    row("GlitterSwirl", "SprinkleParty", "Glitter", look="lavender", background="#ECE0FB",
        sprinkle=2, finish="beaded"),
    row("PearlDrops", "PearlBand", look="blueberry", background="#DDEBFA", sprinkle=1, finish="shelled"),
    # Piping and sprinkles together.
    row("FruitCrown", "BerryCrown", "FruitRing", palette="mint", sections=["0", "1/0"],
        look="pistachio", background="#E3F5E6", sprinkle=0, finish="beaded"),
    row("StarShower", "StarTrail", look="chocolate", background="#F1E2D4", sprinkle=2, finish="pearled"),
]


# Levels written by the other tools, restyled in place. Only cakes with a top alone change
# size, as a side band sits at the medium cake's radius; a fill follows the top it lies on, but
# piped and sprinkled paths keep their size, so only levels that only fill take the small cake.
RESTYLED = [
    # Fill levels of tools/fill_levels.
    restyle("HeartFill", "Large", "lemon", "#FFF3D6", "pearled"),
    restyle("CloudFill", "Small", "blueberry", "#DDF1FA", "ruffled"),
    restyle("StripeFill", "Small", "pistachio", "#EAF7E4", "beaded"),
    restyle("FullMoon", "Large", "vanilla", "#E2E6F2", "pearled"),
    restyle("StarRing", "Large", "caramel", "#E4ECFB", "pearled"),
    restyle("LetterRing", "Medium", "strawberry", "#F8E6A8", "ruffled"),
    restyle("BloomRing", "Medium", "pistachio", "#F3E4FB", "shelled"),
    restyle("Bullseye", "Large", "blueberry", "#FBEFE0", "ruffled"),
    # Sprinkle levels of tools/sprinkles; those with a side band keep the medium cake.
    restyle("SprinkleParty", finish="shelled"),
    restyle("PearlBand", finish="ruffled"),
    restyle("ConfettiScatter", finish="ruffled"),
    restyle("SideShower", None, "caramel", "#E6F4EA", "smooth"),
    restyle("HeartConfetti", "Large", "lavender", "#FFF0E0", "shelled"),
    restyle("BerryCrown", finish="pearled"),
    restyle("PipedPearls", None, "lemon", "#EFE8FF", "smooth"),
    restyle("StarTrail", finish="ruffled"),
    restyle("MoonDust", "Large", "chocolate", "#E8ECFA", "pearled"),
]


def load(name):
    text = (LEVELS / f"{name}.json").read_text()
    return json.loads(re.sub(r"^//.*$", "", text, flags=re.M))


def components(obj, kind):
    return [c for c in obj.get("components", []) if c["type"] == kind]


def walk(obj):
    yield obj
    for child in obj.get("children", []):
        yield from walk(child)


def cake_object(level):
    return next(o for o in walk(level) if components(o, "Tavi.Cake"))


def surfaces(level):
    return [o for o in cake_object(level)["children"] if components(o, "Tavi.CakeSurface")]


def steps_of(surface, kind):
    return [o for o in surface.get("children", []) if components(o, kind)]


def path_of(step):
    # A step's own path is the first path below it.
    return next(o for o in walk(step) if components(o, "Tavi.BezierPath"))


def imported_paths(design, scale):
    svg = DESIGNS / f"{design}.svg"
    ids = re.findall(r'<path id="([^"]+)"', svg.read_text())
    paths = []
    for path_id in ids:
        out = subprocess.run([str(IMPORTER), "--svg", str(svg), "--id", path_id, "--scale",
                              str(0.01 * scale), "--compact"], check=True, capture_output=True,
                             text=True).stdout
        paths.append((path_id, json.loads(out)))
    return paths


def apply_design(level, design, scale):
    top = surfaces(level)[0]
    steps = [s for s in top["children"] if any(components(o, "Tavi.BezierPath") for o in walk(s))]
    paths = imported_paths(design, scale)
    if len(paths) != len(steps):
        raise SystemExit(f"{design}: {len(paths)} paths for {len(steps)} steps")
    for step, (path_id, fields) in zip(steps, paths):
        if components(step, "Tavi.StrokeAuto"):
            step["name"] = path_id
        components(path_of(step), "Tavi.BezierPath")[0]["fields"] = fields


def apply_size(level, size):
    values = SIZES[size]
    cake = components(cake_object(level), "Tavi.Cake")[0]["fields"]
    for part in ("cake", "shadow", "collider"):
        cake[part + "Mesh"] = f"Meshes/Cakes/{size}/" + part.capitalize().replace("Cake", "Body")
    cake["size"] = values["size"]
    cake["previewCamSize"] = values["previewCamSize"]
    surfaces(level)[0]["transform"]["localPosition"][1] = values["top"]


def parse_sections(text):
    return [{"weight": 1, "colors": [int(c) for c in part.split("+")]} for part in text.split("/")]


def apply_piping(level, palette, sections):
    strokes = [s for surface in surfaces(level) for s in steps_of(surface, "Tavi.StrokeAuto")]
    if sections is not None and len(sections) != len(strokes):
        raise SystemExit(f"{level['name']}: {len(sections)} section lists for {len(strokes)} steps")
    for i, step in enumerate(strokes):
        fields = components(step, "Tavi.StrokeAuto")[0]["fields"]
        if palette:
            fields["options"] = list(PALETTES[palette])
        if sections is not None:
            fields["sections"] = parse_sections(sections[i])


def apply_look(level, look, background):
    cake = components(cake_object(level), "Tavi.Cake")[0]["fields"]
    cake["cakeColor"], cake["toppingColor"], cake["diskColor"] = LOOKS[look]
    components(level, "Tavi.Level")[0]["fields"]["backgroundColor"] = background


def apply_finish(level, finish):
    cake = components(cake_object(level), "Tavi.Cake")[0]["fields"]
    cake["cakeTexture"], cake["toppingTexture"] = FINISHES[finish]


def apply_fill(level, fill):
    options, correct = fill
    for surface in surfaces(level):
        for step in steps_of(surface, "Tavi.FillManual"):
            fields = components(step, "Tavi.FillManual")[0]["fields"]
            fields["options"] = list(options)
            fields["correctIndex"] = correct


def apply_sprinkle(level, kind):
    for surface in surfaces(level):
        for step in steps_of(surface, "Tavi.SprinkleAuto"):
            fields = components(step, "Tavi.SprinkleAuto")[0]["fields"]
            for section in fields["path"]["sections"]:
                section["options"] = [kind % len(fields["options"])]


def renumber(obj, offset):
    """Shifts every id and object reference of a copied subtree by offset."""
    if isinstance(obj, dict):
        for key, value in obj.items():
            if key in ("id", "object") and isinstance(value, int):
                obj[key] = value + offset
            elif key == "fillWhite" and isinstance(value, int):
                obj[key] = value + offset
            else:
                renumber(value, offset)
    elif isinstance(obj, list):
        for value in obj:
            renumber(value, offset)


def add_side_band(level, height):
    """A second side band above the first, with its own camera pose and copied steps."""
    cake_obj = cake_object(level)
    side = surfaces(level)[1]
    pose_id = components(side, "Tavi.CakeSurface")[0]["fields"]["setting"]
    pose = next(o for o in cake_obj["children"] if o.get("id") == pose_id)
    offset = 1 + max(o["id"] for o in walk(level) if isinstance(o.get("id"), int))
    band, band_pose = copy.deepcopy(side), copy.deepcopy(pose)
    # Brushes are shared, so only the band's own objects move to new ids.
    own = {o["id"] for o in walk(side)} | {pose_id}
    shift_own(band, own, offset)
    band_pose["id"] += offset
    components(band, "Tavi.CakeSurface")[0]["fields"]["setting"] = pose_id + offset
    band["name"], band_pose["name"] = "Upper side", "Upper side camera"
    band["transform"]["localPosition"][1] = height
    band_pose["transform"]["localPosition"][1] += height - side["transform"]["localPosition"][1]
    cake_obj["children"] += [band, band_pose]
    cake = components(cake_obj, "Tavi.Cake")[0]["fields"]
    cake["surfaces"].append({"object": band["id"], "component": "Tavi.CakeSurface"})


def shift_own(obj, own, offset):
    if isinstance(obj, dict):
        for key, value in obj.items():
            if key in ("id", "object") and value in own:
                obj[key] = value + offset
            else:
                shift_own(value, own, offset)
    elif isinstance(obj, list):
        for value in obj:
            shift_own(value, own, offset)


def build(spec):
    level = load(spec["base"])
    level["name"] = spec["name"]
    if spec["extra_side"] is not None:
        add_side_band(level, spec["extra_side"])
    size = spec["size"]
    if spec["design"]:
        apply_design(level, spec["design"], SIZES[size]["scale"] if size else 1.0)
    if size:
        apply_size(level, size)
    apply_piping(level, spec["palette"], spec["sections"])
    if spec["look"]:
        apply_look(level, spec["look"], spec["background"])
    if spec["finish"]:
        apply_finish(level, spec["finish"])
    if spec["fill"]:
        apply_fill(level, spec["fill"])
    if spec["sprinkle"] is not None:
        apply_sprinkle(level, spec["sprinkle"])
    return level


def restyle_in_place(spec):
    path = LEVELS / f"{spec['name']}.json"
    text = path.read_text()
    header = "".join(line + "\n" for line in text.splitlines() if line.startswith("//"))
    level = load(spec["name"])
    if spec["size"]:
        if len(surfaces(level)) != 1:
            raise SystemExit(f"{spec['name']}: only a cake with a top alone changes size")
        apply_size(level, spec["size"])
    if spec["look"]:
        apply_look(level, spec["look"], spec["background"])
    if spec["finish"]:
        apply_finish(level, spec["finish"])
    path.write_text(header + json.dumps(level, indent=2) + "\n")


def main():
    for spec in RESTYLED:
        restyle_in_place(spec)
    for spec in LEVELS_TABLE:
        level = build(spec)
        source = f" and tools/levels/{spec['design']}.svg" if spec["design"] else ""
        header = (f"// Level {spec['name']}: made from level {spec['base']}{source} by "
                  "tools/levels/make_levels.py.\n")
        (LEVELS / f"{spec['name']}.json").write_text(header + json.dumps(level, indent=2) + "\n")


if __name__ == "__main__":
    main()
