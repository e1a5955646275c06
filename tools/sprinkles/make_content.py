#!/usr/bin/env python3
"""Writes the sprinkle content: piece meshes, the bottle, the piece material, the option-picture
layouts and the sprinkle levels (built on the cake of an existing level, or on a fill level).
Run from the repository root:

    python3 tools/sprinkles/make_content.py
"""
import json
import math
import os
import re

ROOT = os.getcwd()
ASSETS = os.path.join(ROOT, "assets")


def write(path, data, header=None):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        if header:
            f.write("// " + header + "\n")
        json.dump(data, f, separators=(",", ":") if path.endswith(".mesh.json") else None,
                  indent=None if path.endswith(".mesh.json") else 2)
        f.write("\n")


# ------------------------------------------------------------------ meshes, each within a unit cube

class Mesh:
    def __init__(self):
        self.v, self.n, self.uv, self.t, self.c = [], [], [], [], []

    def vertex(self, p, n, uv=(0, 0), colour=None):
        self.v.append([round(c, 5) for c in p])
        length = math.sqrt(sum(c * c for c in n)) or 1
        self.n.append([round(c / length, 5) for c in n])
        self.uv.append([round(c, 4) for c in uv])
        if colour is not None:
            self.c.append([round(c, 4) for c in colour])
        return len(self.v) - 1

    def tri(self, a, b, c):
        self.t += [a, b, c]

    def json(self):
        mesh = {"vertices": self.v, "normals": self.n, "uv": self.uv, "triangles": self.t}
        if self.c:
            mesh["colors"] = self.c
        return mesh


def lathe(profile, segments=24):
    """Turns a profile of (radius, y, rgba) rows, bottom to top, about the y axis; a row of
    radius 0 closes the shape there."""
    m = Mesh()
    for r, (radius, y, colour) in enumerate(profile):
        # The slope of the profile at this row gives the normal's tilt.
        below = profile[max(r - 1, 0)]
        above = profile[min(r + 1, len(profile) - 1)]
        dr, dy = above[0] - below[0], above[1] - below[1]
        for j in range(segments + 1):
            th = 2 * math.pi * j / segments
            x, z = math.cos(th), math.sin(th)
            m.vertex((x * radius, y, z * radius), (x * dy, -dr, z * dy), (j / segments, r / (len(profile) - 1)),
                     colour)
    for r in range(len(profile) - 1):
        for j in range(segments):
            a = r * (segments + 1) + j
            b = a + segments + 1
            m.tri(a, b, a + 1)
            m.tri(a + 1, b, b + 1)
    return m


GLASS = (0.86, 0.95, 1.0, 0.32)
CAP = (1.0, 0.55, 0.72, 1.0)


def bottle():
    """A glass shaker standing on y: a wide body around the filling's box, a short neck and a
    pink cap; the body is clear, so the filling shows."""
    rows = [(0.0, -0.5, GLASS), (0.36, -0.5, GLASS), (0.44, -0.44, GLASS), (0.44, 0.36, GLASS),
            (0.36, 0.5, GLASS), (0.17, 0.6, GLASS), (0.16, 0.68, GLASS),
            (0.2, 0.68, CAP), (0.21, 0.8, CAP), (0.17, 0.86, CAP), (0.0, 0.86, CAP)]
    return lathe(rows)


def ellipsoid(rx, ry, rz, rings=8, segments=12):
    m = Mesh()
    for i in range(rings + 1):
        phi = math.pi * i / rings
        for j in range(segments + 1):
            th = 2 * math.pi * j / segments
            d = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
            m.vertex((d[0] * rx, d[1] * ry, d[2] * rz), (d[0] / rx, d[1] / ry, d[2] / rz),
                     (j / segments, i / rings))
    for i in range(rings):
        for j in range(segments):
            a = i * (segments + 1) + j
            b = a + segments + 1
            m.tri(a, a + 1, b)
            m.tri(a + 1, b + 1, b)
    return m


def capsule(radius, length, segments=10, rings=4):
    """Along y, rounded ends; the total length is `length`."""
    m = Mesh()
    half = length / 2 - radius
    rows = []
    for i in range(rings + 1):  # top cap
        phi = (math.pi / 2) * i / rings
        rows.append((half + radius * math.cos(phi), radius * math.sin(phi), math.cos(phi)))
    for i in range(rings + 1):  # bottom cap
        phi = math.pi / 2 + (math.pi / 2) * i / rings
        rows.append((-half + radius * math.cos(phi), radius * math.sin(phi), math.cos(phi)))
    for r, (y, ring, ny) in enumerate(rows):
        for j in range(segments + 1):
            th = 2 * math.pi * j / segments
            x, z = math.cos(th), math.sin(th)
            m.vertex((x * ring, y, z * ring), (x * (1 - abs(ny)), ny, z * (1 - abs(ny))),
                     (j / segments, r / len(rows)))
    for r in range(len(rows) - 1):
        for j in range(segments):
            a = r * (segments + 1) + j
            b = a + segments + 1
            m.tri(a, a + 1, b)
            m.tri(a + 1, b + 1, b)
    return m


def prism(outline, depth):
    """Extrudes a closed convex-from-centre outline in the x-y plane along z."""
    m = Mesh()
    h = depth / 2
    for side in (-1, 1):
        centre = m.vertex((0, 0, side * h), (0, 0, side))
        first = len(m.v)
        for (x, y) in outline:
            m.vertex((x, y, side * h), (0, 0, side))
        count = len(outline)
        for k in range(count):
            a, b = first + k, first + (k + 1) % count
            if side < 0:
                m.tri(centre, b, a)
            else:
                m.tri(centre, a, b)
    count = len(outline)
    for k in range(count):
        (x0, y0), (x1, y1) = outline[k], outline[(k + 1) % count]
        nx, ny = y1 - y0, -(x1 - x0)
        a = m.vertex((x0, y0, -h), (nx, ny, 0))
        b = m.vertex((x1, y1, -h), (nx, ny, 0))
        c = m.vertex((x1, y1, h), (nx, ny, 0))
        d = m.vertex((x0, y0, h), (nx, ny, 0))
        m.tri(a, c, b)
        m.tri(a, d, c)
    return m


def box(sx, sy, sz):
    m = Mesh()
    for axis in range(3):
        for side in (-1, 1):
            n = [0, 0, 0]
            n[axis] = side
            u, v = [(1, 2), (0, 2), (0, 1)][axis]
            corners = []
            for (a, b) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0, 0, 0]
                p[axis] = side * 0.5
                p[u] = a * 0.5
                p[v] = b * 0.5
                corners.append(m.vertex((p[0] * sx, p[1] * sy, p[2] * sz), n, ((a + 1) / 2, (b + 1) / 2)))
            if side > 0:
                m.tri(corners[0], corners[1], corners[2])
                m.tri(corners[0], corners[2], corners[3])
            else:
                m.tri(corners[0], corners[2], corners[1])
                m.tri(corners[0], corners[3], corners[2])
    return m


def star_outline(points=5, outer=0.5, inner=0.22):
    return [((outer if k % 2 == 0 else inner) * math.sin(math.pi * k / points),
             (outer if k % 2 == 0 else inner) * math.cos(math.pi * k / points))
            for k in range(points * 2)]


def heart_outline(steps=28):
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x / 34, (y + 2.5) / 34))
    return pts


def drop_outline(steps=24):
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        pts.append((0.32 * math.sin(t) * (1 - math.cos(t)) * 0.75 + 0 * t, -0.5 * math.cos(t)))
    return pts


def hexagon(r=0.5):
    return [(r * math.sin(math.pi * k / 3), r * math.cos(math.pi * k / 3)) for k in range(6)]


# name: (mesh, collider size, sizes (x, y, z) as (from, to), gradient stops, preview layout)
KINDS = {
    "Strand": (capsule(0.5, 1.0).json, [1, 1, 1], ((0.07, 0.09), (0.26, 0.34), (0.07, 0.09)),
               ["#FF5C8A", "#FFD23F", "#3EC1F3", "#7BD389", "#B28DFF"], 4),
    "Dot": (ellipsoid(0.5, 0.5, 0.25).json, [1, 1, 0.5], ((0.12, 0.15), (0.12, 0.15), (0.12, 0.15)),
            ["#FF7AA2", "#FFFFFF", "#FFB3C7"], 3),
    "Star": (prism(star_outline(), 0.3).json, [1, 1, 0.3], ((0.2, 0.24), (0.2, 0.24), (0.2, 0.24)),
             ["#FFD23F", "#FFE98A"], 2),
    "Heart": (prism(heart_outline(), 0.3).json, [1, 1, 0.3], ((0.2, 0.24), (0.2, 0.24), (0.2, 0.24)),
              ["#E6395B", "#FF7AA2"], 1),
    "Pearl": (ellipsoid(0.5, 0.5, 0.5).json, [1, 1, 1], ((0.11, 0.13), (0.11, 0.13), (0.11, 0.13)),
              ["#FFF6E8", "#E9DCC9"], 0),
    "FruitCube": (box(1, 1, 1).json, [1, 1, 1], ((0.09, 0.11), (0.09, 0.11), (0.09, 0.11)),
                  ["#FF3B3B", "#FF9F1C", "#7BD389"], 6),
    "Flake": (prism(hexagon(), 0.2).json, [1, 1, 0.2], ((0.18, 0.22), (0.18, 0.22), (0.18, 0.22)),
              ["#6EC6FF", "#FFFFFF"], 5),
    "Drop": (prism(drop_outline(), 0.35).json, [0.6, 1, 0.35], ((0.16, 0.2), (0.16, 0.2), (0.16, 0.2)),
             ["#5B3A29", "#8B5A3C"], 7),
}


def curve(a, b):
    return {"keys": [{"time": 0, "value": a, "inTangent": 0, "outTangent": 0},
                     {"time": 1, "value": b, "inTangent": 0, "outTangent": 0}]}


def gradient(colors):
    n = len(colors)
    return {"colorKeys": [{"color": c, "time": (k / (n - 1) if n > 1 else 0)} for k, c in enumerate(colors)],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}]}


# ------------------------------------------------------------------ option-picture layouts

PRESETS = [
    ("ForeverAlone", [((0, 0, 0), (0, 0, 30))]),
    ("Couple", [((-0.55, -0.2, 0), (0, 0, -20)), ((0.55, 0.2, 0), (0, 0, 25))]),
    ("Star", [((0, 0, 0), (0, 0, 0))] + [((0.9 * math.sin(a), 0.9 * math.cos(a), 0), (0, 0, -math.degrees(a)))
                                          for a in [2 * math.pi * k / 5 for k in range(5)]]),
    ("Sand", [((x * 0.6, y * 0.6, 0), (0, 0, (x * 37 + y * 53) % 90)) for x in (-1, 0, 1) for y in (-1, 0, 1)]),
    ("Zigzag", [((-1.0 + 0.5 * k, 0.35 if k % 2 else -0.35, 0), (0, 0, 60 if k % 2 else -60)) for k in range(5)]),
    ("AloneFruit", [((0, 0, 0), (25, 35, 10))]),
    ("CoupleFruit", [((-0.5, -0.15, 0), (20, 30, 0)), ((0.5, 0.15, 0), (-15, 50, 10))]),
    ("Cherry", [((-0.45, -0.35, 0), (0, 0, 0)), ((0.45, -0.35, 0), (0, 0, 0)), ((0, 0.45, 0), (0, 0, 0))]),
]


def write_presets():
    for index, (name, slots) in enumerate(PRESETS):
        children = [{"name": "Slot%d" % k, "transform": {"localPosition": [round(c, 4) for c in p],
                                                       "localRotation": [round(c, 3) for c in r]}}
                    for k, (p, r) in enumerate(slots)]
        write("SprinklesPreviewPreset/%d_%s.json" % (index, name),
              {"name": name, "layer": 14, "children": children},
              "Option picture layout %d (%s): one slot per piece." % (index, name))


# ------------------------------------------------------------------ levels

class Ids:
    def __init__(self, start):
        self.next = start

    def __call__(self):
        self.next += 1
        return self.next


def sprinkle_set(kind, ids, layer=10):
    mesh, collider, sizes, colors, preset = KINDS[kind]
    set_id, piece_id = ids(), ids()
    return {
        "name": kind, "id": set_id, "layer": layer,
        "components": [{"type": "Tavi.Sprinkles", "fields": {
            "objects": [{"object": piece_id, "component": "Tavi.SprinkleObject"}],
            "objectSizeX": curve(*sizes[0]), "objectSizeY": curve(*sizes[1]), "objectSizeZ": curve(*sizes[2]),
            "color": gradient(colors), "spacing": 0.4, "radius": 0.4, "count": 10,
            "sprinklePreviewType": preset}}],
        "children": [{
            "name": kind + " piece", "id": piece_id, "layer": layer, "active": False,
            "components": [
                {"type": "Engine.MeshFilter", "fields": {"mesh": "Meshes/Sprinkles/" + kind}},
                {"type": "Engine.MeshRenderer", "fields": {"material": "Materials/Sprinkle"}},
                {"type": "Engine.Rigidbody", "fields": {"mass": 0.05, "drag": 0.5, "angularDrag": 1}},
                {"type": "Engine.BoxCollider", "fields": {"size": collider}},
                {"type": "Tavi.SprinkleObject", "fields": {
                    "meshRenderer": {"object": piece_id, "component": "Engine.MeshRenderer"},
                    "rigidbody": {"object": piece_id, "component": "Engine.Rigidbody"}}}]}]}, set_id


def guide(points):
    return {"svgPoints": [{"x": round(x, 4), "y": round(y, 4)} for x, y in points],
            "svgCommands": [0] + [1] * (len(points) - 1)}


def circle(r, turns=1.0, steps=64, start=0.0):
    return [(r * math.sin(start + 2 * math.pi * turns * k / steps), r * math.cos(start + 2 * math.pi * turns * k / steps))
            for k in range(steps + 1)]


def wave(x0, x1, amplitude, waves, steps=64, y=0.0):
    return [(x0 + (x1 - x0) * k / steps, y + amplitude * math.sin(2 * math.pi * waves * k / steps)) for k in range(steps + 1)]


def auto_step(name, points, sections, kinds, ids, physics=False):
    step_id, path_id = ids(), ids()
    sets = [sprinkle_set(k, ids) for k in kinds]
    return {
        "name": name, "id": step_id, "layer": 10,
        "components": [{"type": "Tavi.SprinkleAuto", "fields": {
            "path": {"path": {"object": path_id, "component": "Tavi.BezierPath"},
                     "sections": [{"weight": w, "options": o} for w, o in sections]},
            "options": [{"object": sid, "component": "Tavi.Sprinkles"} for _, sid in sets],
            "physicsEnabled": physics}}],
        "children": [{"name": "Path", "id": path_id, "layer": 10,
                      "components": [{"type": "Tavi.BezierPath", "fields": guide(points)}]}]
                    + [s for s, _ in sets]}


def manual_step(name, paths, kinds, ids, physics=False):
    """A free pouring step; `paths` is a list of (points, sections) for the expected design."""
    step_id = ids()
    path_ids = [ids() for _ in paths]
    sets = [sprinkle_set(k, ids) for k in kinds]
    return {
        "name": name, "id": step_id, "layer": 10,
        "components": [{"type": "Tavi.SprinkleManual", "fields": {
            "paths": [{"path": {"object": pid, "component": "Tavi.BezierPath"},
                       "sections": [{"weight": w, "options": o} for w, o in sections]}
                      for pid, (_, sections) in zip(path_ids, paths)],
            "options": [{"object": sid, "component": "Tavi.Sprinkles"} for _, sid in sets],
            "physicsEnabled": physics}}],
        "children": [{"name": "Path %d" % k, "id": pid, "layer": 10,
                      "components": [{"type": "Tavi.BezierPath", "fields": guide(points)}]}
                     for k, (pid, (points, _)) in enumerate(zip(path_ids, paths))]
                    + [s for s, _ in sets]}


def arc(r, start_degrees, end_degrees, steps=32):
    a0, a1 = math.radians(start_degrees), math.radians(end_degrees)
    return [(r * math.sin(a0 + (a1 - a0) * k / steps), r * math.cos(a0 + (a1 - a0) * k / steps))
            for k in range(steps + 1)]


def load_level(name):
    text = open(os.path.join(ASSETS, "Levels", name + ".json")).read()
    return json.loads(re.sub(r"^//.*\n", "", text))


def find(node, name):
    if node["name"] == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def level_from(base, name, colour, top_steps, side_steps, keep_piping):
    level = load_level(base)
    level["name"] = name
    level["components"][0]["fields"]["backgroundColor"] = colour
    cake = find(level, "Cake")
    top, side = find(cake, "Top"), find(cake, "Side")
    for surface, steps in ((top, top_steps), (side, side_steps)):
        if surface is None:
            continue
        if not keep_piping:
            surface["children"] = []
        surface.setdefault("children", []).extend(steps)
    return level


LEVELS = [
    # name, base level, background, top steps, side steps, keep the base's piping
    ("SprinkleParty", "#FDE2EA",
     lambda ids: [auto_step("Confetti ring", circle(0.95), [(1, [0])], ["Strand", "Dot", "Star"], ids)],
     lambda ids: [], False),
    ("PearlBand", "#E3F1FB",
     lambda ids: [],
     lambda ids: [auto_step("Pearl wave", wave(-2.2, 2.2, 0.12, 3), [(1, [0]), (1, [2])], ["Pearl", "Heart", "Flake"], ids)],
     False),
    ("BerryCrown", "#F5E6FF",
     lambda ids: [auto_step("Fruit heart", [(0.45 * x * 1.9, 0.45 * (y * 1.9 - 0.1)) for x, y in heart_outline(40) + heart_outline(40)[:1]],
                            [(1, [1])], ["Star", "FruitCube", "Drop"], ids, physics=True)],
     lambda ids: [], True),
    ("StarTrail", "#FFF4D6",
     lambda ids: [auto_step("Outer stars", circle(1.05, 0.5, 40), [(1, [0])], ["Star", "Pearl", "Strand"], ids),
                  auto_step("Inner mix", circle(1.05, 0.5, 40, math.pi), [(1, [0]), (1, [0, 2])], ["Star", "Pearl", "Strand"], ids)],
     lambda ids: [], False),
]


# Levels of free pouring, and one of pouring along a guide after a fill; appended after the
# levels above. name, base level, background, top steps, side steps, keep the base's steps
MORE_LEVELS = [
    ("ConfettiScatter", "BerryBorder", "#FFE9F0",
     lambda ids: [manual_step("Free confetti", [(circle(0.9), [(1, [0]), (1, [1])])],
                              ["Strand", "Dot", "Star"], ids)],
     lambda ids: [], False),
    ("SideShower", "BerryBorder", "#E6F4EA",
     lambda ids: [],
     lambda ids: [manual_step("Side shower", [(wave(-1.4, 1.4, 0.15, 2, 48, 0.05), [(1, [2]), (1, [0])])],
                              ["Pearl", "Flake", "Heart"], ids)],
     False),
    ("PipedPearls", "BerryBorder", "#EFE8FF",
     lambda ids: [manual_step("Pearl centre", [(circle(0.45, 1.0, 40), [(1, [1])]),
                                               ([(-0.2, -0.0), (0.2, 0.0)], [(1, [0])])],
                              ["Dot", "Pearl", "Drop"], ids, physics=True)],
     lambda ids: [], True),
    ("HeartConfetti", "HeartFill", "#FFF0E0",
     lambda ids: [manual_step("Heart frame", [(arc(1.12, -150, 150, 48), [(1, [0]), (1, [2]), (1, [0])])],
                              ["Heart", "Strand", "Star"], ids)],
     lambda ids: [], True),
    ("MoonDust", "FullMoon", "#E8ECFA",
     lambda ids: [auto_step("Moon rim", circle(1.15, 1.0, 64), [(1, [1]), (1, [0])], ["Star", "Flake", "Pearl"], ids)],
     lambda ids: [], True),
]


def main():
    for kind, (mesh, *_rest) in KINDS.items():
        write("Meshes/Sprinkles/%s.mesh.json" % kind, mesh())
    write("Meshes/Sprinkles/Bottle.mesh.json", bottle().json())
    write("Materials/Sprinkle.mat.json", {"shader": "Lit", "colors": [{"name": "_Color", "value": "#FFFFFF"}]})
    write_presets()
    for name, colour, top, side, keep in LEVELS:
        ids = Ids(5000)
        base = "BerryBorder"
        level = level_from(base, name, colour, top(ids), side(ids), keep)
        write("Levels/%s.json" % name, level,
              "Level %s: made by tools/sprinkles/make_content.py on the cake of %s." % (name, base))
    for name, base, colour, top, side, keep in MORE_LEVELS:
        ids = Ids(5000)
        level = level_from(base, name, colour, top(ids), side(ids), keep)
        write("Levels/%s.json" % name, level,
              "Level %s: made by tools/sprinkles/make_content.py on the cake of %s." % (name, base))


if __name__ == "__main__":
    main()
