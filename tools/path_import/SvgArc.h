#pragma once
// An SVG elliptical arc ("A rx ry rotation large-arc sweep x y") as cubic Bezier pieces of
// at most a quarter turn each.

#include <array>
#include <vector>

#include "game/geometry/Vector2d.h"

namespace PathImport {

struct SvgArc {
    Tavi::Vector2d from;
    Tavi::Vector2d radii;
    double rotationDegrees = 0;
    bool largeArc = false;
    bool sweep = false;
    Tavi::Vector2d to;

    /// Control, control, end of each piece. A zero radius gives a straight piece (both
    /// controls on the chord); equal end points give none.
    std::vector<std::array<Tavi::Vector2d, 3>> ToCubics() const;
};

}  // namespace PathImport
