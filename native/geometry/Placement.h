#pragma once
// Scale, then rotation about the origin, then translation: where a flattened outline ends
// up in the caller's space.

#include <vector>

#include "native/geometry/Point2.h"

namespace GeometryLib {

class Placement {
public:
    /// `angle` in radians, counter-clockwise. Values that are not finite fall back to
    /// no move, no turn and unit scale.
    Placement(float x, float y, float angle, float sx, float sy);

    /// x, y pairs in single precision; points that overflow it are dropped.
    std::vector<float> Apply(const std::vector<Point2>& points) const;

private:
    double x_, y_, cos_, sin_, sx_, sy_;
};

}  // namespace GeometryLib
