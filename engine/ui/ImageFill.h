#pragma once
// The part of an image a fill shows, as convex polygons in the unit square (0..1 both ways,
// origin bottom-left). Radial fills sweep an angle around a centre: the middle for a full
// turn, the middle of an edge for a half turn, a corner for a quarter turn; angles are taken
// in the square, so a wide image fills by the same angles as a square one.

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class ImageFill {
public:
    using Polygon = std::vector<Vector2>;

    /// `origin` follows the method: Horizontal left 0 / right 1; Vertical bottom 0 / top 1;
    /// Radial90 corners bottom-left 0, top-left 1, top-right 2, bottom-right 3; Radial180 and
    /// Radial360 edges bottom 0, left 1 (360: right 1), top 2, right 3 (360: left 3).
    static std::vector<Polygon> Shape(FillMethod method, int origin, float amount, bool clockwise);

private:
    static std::vector<Polygon> Linear(int axis, bool fromFarEnd, float amount);
    static std::vector<Polygon> Radial(FillMethod method, int origin, float amount, bool clockwise);
    /// The unit square cut to the wedge from `fromDegrees` counter-clockwise to
    /// `toDegrees` (at most a half turn) around `center`.
    static Polygon Wedge(const Vector2& center, float fromDegrees, float toDegrees);
};

}  // namespace Engine
