/*
 * Shifts, scales and optionally mirrors an outline's points in place, leaving its commands
 * untouched.
 */
#include "tools/path_import/OutlinePlacement.h"

#include <algorithm>
#include <cmath>

namespace PathImport {

using Tavi::Vector2d;

namespace {
// Needs at least one point; curve controls count towards the box too.
Vector2d BoxCentre(const std::vector<Vector2d>& points) {
    Vector2d low = points.front();
    Vector2d high = points.front();
    for (const Vector2d& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // Halving before adding keeps two huge coordinates from overflowing.
    return low / 2.0 + high / 2.0;
}
}  // namespace

bool OutlinePlacement::Apply(ImportedOutline& outline) const {
    if (outline.svgPoints.empty()) {
        return true;
    }
    const Vector2d shift = center ? BoxCentre(outline.svgPoints) : Vector2d::zero();
    for (Vector2d& p : outline.svgPoints) {
        // With a shift of 4 and a scale of 0.5, y = 6 becomes 1, then -1 when flipped.
        p = (p - shift) * scale;
        if (flipY) {
            p.y = -p.y;
        }
    }
    return std::all_of(outline.svgPoints.begin(), outline.svgPoints.end(),
                       [](Vector2d p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace PathImport
