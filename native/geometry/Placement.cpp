/*
 * Turns outline points into a flat list of x, y floats. The constructor computes sine and cosine
 * once; Apply works in double and narrows last.
 */
#include "native/geometry/Placement.h"

#include <cmath>

namespace GeometryLib {

namespace {
double FiniteOr(float value, double fallback) {
    return std::isfinite(value) ? static_cast<double>(value) : fallback;
}
}  // namespace

Placement::Placement(float x, float y, float angle, float sx, float sy)
    : x_(FiniteOr(x, 0)),
      y_(FiniteOr(y, 0)),
      cos_(std::cos(FiniteOr(angle, 0))),
      sin_(std::sin(FiniteOr(angle, 0))),
      sx_(FiniteOr(sx, 1)),
      sy_(FiniteOr(sy, 1)) {}

std::vector<float> Placement::Apply(const std::vector<Point2>& points) const {
    std::vector<float> result;
    result.reserve(points.size() * 2);
    for (const Point2& p : points) {
        // With scale 2, a quarter turn and a move to (10, 0), point (1, 0) lands near (10, 2).
        const double scaledX = p.x * sx_;
        const double scaledY = p.y * sy_;
        const auto placedX = static_cast<float>(scaledX * cos_ - scaledY * sin_ + x_);
        const auto placedY = static_cast<float>(scaledX * sin_ + scaledY * cos_ + y_);
        // Testing the pair together keeps every x at an even index.
        if (std::isfinite(placedX) && std::isfinite(placedY)) {
            result.push_back(placedX);
            result.push_back(placedY);
        }
    }
    return result;
}

}  // namespace GeometryLib
