#!/usr/bin/env python3
"""Draws the parametric level designs as SVG into tools/levels/ (one file per design).

Hand-drawn designs from any SVG editor sit beside these and are imported the same way; this
script only saves tracing curves that are easier to write as a formula than to click.
Drawing units are hundredths of a game unit around the centre of the cake's top; keep a design
within a radius of 110 so it stays on a medium cake's top. Run from the repository root:

    python3 tools/levels/draw_designs.py
"""
import math
import pathlib

OUT = pathlib.Path(__file__).resolve().parent
STEPS = 72


def polar(radius_at, turns=1.0, start=-math.pi / 2, steps=STEPS):
    points = []
    for i in range(steps + 1):
        t = start + 2 * math.pi * turns * i / steps
        r = radius_at(t - start)
        points.append((r * math.cos(t), r * math.sin(t)))
    return points


def ring(r, steps=48):
    return polar(lambda t: r, steps=steps)


def star(tips, outer, inner):
    points = []
    for i in range(2 * tips + 1):
        t = -math.pi / 2 + math.pi * i / tips
        r = outer if i % 2 == 0 else inner
        points.append((r * math.cos(t), r * math.sin(t)))
    return points


def flower(petals, r, depth):
    return polar(lambda t: r + depth * math.cos(petals * t), steps=petals * 12)


def spiral(r0, r1, turns):
    return polar(lambda t: r0 + (r1 - r0) * t / (2 * math.pi * turns), turns, steps=int(48 * turns))


def heart(size, dy=0):
    points = []
    for i in range(STEPS + 1):
        t = 2 * math.pi * i / STEPS
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((x * size / 16, -y * size / 16 + dy))
    return points


def wave(x0, x1, y, amplitude, waves, steps=60):
    return [(x0 + (x1 - x0) * i / steps,
             y + amplitude * math.sin(2 * math.pi * waves * i / steps)) for i in range(steps + 1)]


def zigzag(x0, x1, y, amplitude, teeth):
    return [(x0 + (x1 - x0) * i / (2 * teeth), y + (amplitude if i % 2 else -amplitude))
            for i in range(2 * teeth + 1)]


def figure_eight(a):
    points = []
    for i in range(STEPS + 1):
        t = 2 * math.pi * i / STEPS
        s = 1 + math.sin(t) ** 2
        points.append((a * math.cos(t) / s, a * math.sin(t) * math.cos(t) / s))
    return points


def rounded_square(half, corner):
    points = []
    for k, (cx, cy) in enumerate([(1, -1), (1, 1), (-1, 1), (-1, -1)]):
        for i in range(7):
            t = -math.pi / 2 + math.pi / 2 * (k + i / 6)
            points.append((cx * (half - corner) + corner * math.cos(t),
                           cy * (half - corner) + corner * math.sin(t)))
    points.append(points[0])
    return points


def offset(points, dx, dy, scale=1.0):
    return [(x * scale + dx, y * scale + dy) for x, y in points]


DESIGNS = {
    "PlainRing": {"Ring": ring(90)},
    "Pretzel": {"Eight": figure_eight(100)},
    "SnailShell": {"Spiral": spiral(15, 100, 2.5)},
    "SunBurst": {"Rays": star(12, 100, 70)},
    "CloverLeaf": {"Clover": flower(4, 75, 28)},
    "PinkPillow": {"Square": rounded_square(80, 25)},
    "TwinHearts": {"Big": heart(100), "Small": heart(40, -5)},
    "StarAndRing": {"Ring": ring(105), "Star": star(5, 65, 28)},
    "Ripples": {"Outer": ring(105), "Middle": ring(70), "Inner": ring(35)},
    "Seaside": {"Top": wave(-95, 95, -45, 15, 3), "Middle": wave(-100, 100, 0, 15, 3),
                "Bottom": wave(-95, 95, 45, 15, 3)},
    "Crown": {"Zig": zigzag(-95, 95, -20, 25, 6), "Band": wave(-95, 95, 45, 8, 4)},
    "Galaxy": {"Arm": spiral(10, 105, 2), "Core": ring(20, 24)},
    "Blossom": {"Petals": flower(6, 80, 22), "Heart": ring(25, 24)},
    "Snowflake": {"Flake": star(8, 100, 45), "Middle": ring(30, 24)},
    "Bows": {"Left": offset(figure_eight(50), -50, 0), "Right": offset(figure_eight(50), 50, 0)},
    "Gemstone": {"Outer": star(6, 105, 90), "Inner": star(6, 60, 50), "Dot": ring(18, 24)},
    "Rosette": {"Outer": flower(10, 95, 10), "Middle": flower(7, 60, 10),
                "Inner": flower(5, 30, 8), "Centre": ring(10, 16)},
    "Candy": {"Swirl": spiral(20, 105, 3)},
    "LoveLetter": {"Frame": rounded_square(95, 20), "Heart": heart(55, -5)},
    "Lace": {"Lace": flower(8, 85, 12)},
    "Wreath": {"Wreath": flower(12, 95, 7)},
    "Comet": {"Tail": spiral(30, 95, 1.5)},
    "Pebble": {"Pebble": rounded_square(60, 30)},
    "Sweetie": {"Heart": heart(80)},
    "Wheel": {"Wheel": star(10, 95, 80)},
    "Confetti": {"Path": flower(3, 70, 25)},
    "Glitter": {"Path": spiral(25, 90, 1.25)},
    "FruitRing": {"Ring": ring(100), "Fruit": heart(45, -5)},
    "Meadow": {"Flower": flower(5, 60, 25), "Grass": wave(-100, 100, 80, 10, 5)},
}


def path_data(points):
    commands = [f"M {points[0][0]:.2f} {points[0][1]:.2f}"]
    commands += [f"L {x:.2f} {y:.2f}" for x, y in points[1:]]
    return " ".join(commands)


def main():
    for name, paths in DESIGNS.items():
        lines = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="-160 -160 320 320">',
                 '  <circle cx="0" cy="0" r="150" fill="#fff3e6" stroke="#e8a9c6"/>']
        for path_id, points in paths.items():
            lines.append(f'  <path id="{path_id}" d="{path_data(points)}" fill="none" '
                         'stroke="#f27ba5" stroke-width="4"/>')
        lines.append("</svg>")
        (OUT / f"{name}.svg").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
