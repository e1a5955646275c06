/*
 * Computes the visible part of a fill by cutting the unit square. Shape settles the empty and full
 * cases, then hands edge fills to Linear and the rest to Radial. Radial looks up a centre and
 * start angle, splits the sweep into pieces of at most 90 degrees, and has Wedge clip the square
 * once for each side of a piece.
 */
#include "engine/ui/ImageFill.h"

#include <cmath>

namespace Engine {

namespace {

// Positive when b lies less than a half turn counter-clockwise of a, negative when clockwise.
float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

Vector2 Direction(float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    return {std::cos(radians), std::sin(radians)};
}

// Keeps the part of a convex polygon where side(p) >= 0 (side is linear in p).
template <class Side>
ImageFill::Polygon Clip(const ImageFill::Polygon& polygon, Side side) {
    ImageFill::Polygon kept;
    if (polygon.empty())
        return kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a);
        const float sb = side(b);
        if (sa >= 0.0f)
            kept.push_back(a);
        // The edge crosses the line, so the crossing point is added. With sa = 1 and sb = -3 it
        // lies 1 / 4 of the way from a to b; the signs differ, so the divisor is not zero.
        if ((sa >= 0.0f) != (sb >= 0.0f))
            kept.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return kept;
}

const ImageFill::Polygon UNIT_SQUARE = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

struct RadialFrame {
    Vector2 center;
    float range;           // degrees the full fill sweeps
    float ccwStart;        // where a counter-clockwise fill starts
    float clockwiseStart;  // where a clockwise fill starts
};

// Indexes its tables without a check, so the caller must pass an origin of 0 to 3. Partial turns
// start clockwise at the far end of their range; a full turn starts both ways at the same angle.
RadialFrame FrameOf(FillMethod method, int origin) {
    switch (method) {
        case FillMethod::Radial90: {
            static const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float firstEdge[] = {0, 270, 180, 90};
            return {corners[origin], 90, firstEdge[origin], firstEdge[origin] + 90};
        }
        case FillMethod::Radial180: {
            static const Vector2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float firstEdge[] = {0, 270, 180, 90};
            return {edges[origin], 180, firstEdge[origin], firstEdge[origin] + 180};
        }
        default: {
            static const float starts[] = {270, 0, 90, 180};
            return {{0.5f, 0.5f}, 360, starts[origin], starts[origin]};
        }
    }
}

}  // namespace

std::vector<ImageFill::Polygon> ImageFill::Shape(FillMethod method, int origin, float amount,
                                                 bool clockwise) {
    amount = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
    if (amount <= 0.0f)
        return {};
    if (amount >= 1.0f)
        return {UNIT_SQUARE};
    switch (method) {
        case FillMethod::Horizontal:
            return Linear(0, origin == 1, amount);
        case FillMethod::Vertical:
            return Linear(1, origin == 1, amount);
        default:
            return Radial(method, origin, amount, clockwise);
    }
}

std::vector<ImageFill::Polygon> ImageFill::Linear(int axis, bool fromFarEnd, float amount) {
    Vector2 min(0), max(1);
    if (fromFarEnd)
        min[axis] = 1.0f - amount;
    else
        max[axis] = amount;
    return {{{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}};
}

std::vector<ImageFill::Polygon> ImageFill::Radial(FillMethod method, int origin, float amount,
                                                  bool clockwise) {
    const int maxOrigin = 3;
    // An origin outside the tables falls back to 0.
    const RadialFrame frame = FrameOf(method, origin < 0 || origin > maxOrigin ? 0 : origin);
    const float sweep = frame.range * amount;
    // Pieces are built counter-clockwise, so a clockwise fill begins at its far end. Radial360
    // from the top at 0.25 starts at 90 - 90 = 0 and covers 0 to 90 degrees, the upper right
    // quarter.
    const float from = clockwise ? frame.clockwiseStart - sweep : frame.ccwStart;
    // Quarter-turn pieces keep every wedge convex.
    std::vector<Polygon> pieces;
    // The tolerance keeps rounding from adding a sliver after the last piece. A sweep of 216
    // degrees gives pieces of 90, 90 and 36.
    for (float start = from; start < from + sweep - 1e-4f; start += 90.0f) {
        Polygon piece = Wedge(frame.center, start, std::min(start + 90.0f, from + sweep));
        if (piece.size() >= 3)
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

ImageFill::Polygon ImageFill::Wedge(const Vector2& center, float fromDegrees, float toDegrees) {
    const Vector2 from = Direction(fromDegrees);
    const Vector2 to = Direction(toDegrees);
    // Keeps what is counter-clockwise of the first ray, then what is clockwise of the second. Two
    // half-planes meet in the wanted wedge only up to a half turn.
    Polygon polygon = Clip(UNIT_SQUARE, [&](const Vector2& p) { return Cross(from, p - center); });
    return Clip(polygon, [&](const Vector2& p) { return -Cross(to, p - center); });
}

}  // namespace Engine
