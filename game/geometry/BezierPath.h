#pragma once
// An authored Bezier outline: control and end points with one drawing command each, in the
// encoding of the native geometry library (0 move, 1 line, 2 quadratic control, 3 cubic
// control, 4 curve end, 5 close). tools/path_import makes both lists from SVG path data.

#include <cstdint>
#include <vector>

#include "game/geometry/Path.h"
#include "game/geometry/Vector2d.h"

namespace Tavi {

class BezierPath : public Path {
public:
    /// Distance between consecutive points of the flattened path, in path units.
    static constexpr double SPACING = 0.01;

    std::vector<Vector2d> svgPoints;
    std::vector<std::uint32_t> svgCommands;

    std::vector<Engine::Vector2> GeneratePolyline(const Engine::Transform& transformation) override;
    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
