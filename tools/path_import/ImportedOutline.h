#pragma once
// An outline in the fields of a BezierPath: points and one drawing command per point.

#include <cstdint>
#include <vector>

#include "game/geometry/Vector2d.h"

namespace PathImport {

/// The command encoding the native geometry library reads.
enum class OutlineCode : std::uint32_t {
    MoveTo = 0,
    LineTo = 1,
    QuadraticControl = 2,
    CubicControl = 3,
    CurveEnd = 4,
    Close = 5,
};

struct ImportedOutline {
    std::vector<Tavi::Vector2d> svgPoints;
    std::vector<std::uint32_t> svgCommands;

    void Add(Tavi::Vector2d point, OutlineCode code) {
        svgPoints.push_back(point);
        svgCommands.push_back(static_cast<std::uint32_t>(code));
    }
};

}  // namespace PathImport
