#include "game/tools/piping/BrushTipShapes.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Tavi {

using Engine::Vector2;

namespace {
constexpr float PI = Engine::Mathf::PI;
const Vector2 CENTRE{0, 0.5f};
constexpr float STAR_VALLEY = 0.34f;

void Add(TipShapeSegment& segment, Vector2 point, Vector2 normal, float v) {
    segment.points.push_back(point);
    segment.normals.push_back(Engine::Vectors::Normalized(normal));
    segment.uvs.push_back(v);
}
}  // namespace

std::vector<TipShapeSegment> BrushTipShapes::Round(int points) {
    TipShapeSegment segment;
    for (int i = 0; i < points; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(points - 1);
        // From the bottom, round the left, over the top and down the right.
        const float a = PI * 1.5f - s * 2 * PI;
        const Vector2 n{std::cos(a), std::sin(a)};
        Add(segment, CENTRE + n * 0.5f, n, s);
    }
    return {segment};
}

std::vector<TipShapeSegment> BrushTipShapes::Star(int ridges, int pointsPerRidge) {
    std::vector<TipShapeSegment> segments;
    const float arm = 2 * PI / static_cast<float>(ridges);
    for (int k = 0; k < ridges; ++k) {
        TipShapeSegment segment;
        const float start = PI * 1.5f - static_cast<float>(k) * arm;
        for (int i = 0; i < pointsPerRidge; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(pointsPerRidge - 1);
            const float a = start - s * arm;
            // A rounded ridge: the radius rises from the valleys to the crest.
            const float bulge = std::sin(s * PI);
            const float r = STAR_VALLEY + (0.5f - STAR_VALLEY) * bulge;
            const float dr = (0.5f - STAR_VALLEY) * std::cos(s * PI) * PI / arm;
            const Vector2 radial{std::cos(a), std::sin(a)};
            const Vector2 along{std::sin(a), -std::cos(a)};
            // Outward normal of the curve r(a): the radial direction leaned against the slope.
            const Vector2 normal = radial * r - along * dr;
            Add(segment, CENTRE + radial * r, normal,
                (static_cast<float>(k) + s) / static_cast<float>(ridges));
        }
        segments.push_back(segment);
    }
    return segments;
}

std::vector<TipShapeSegment> BrushTipShapes::Ribbon(float height, int topPoints) {
    TipShapeSegment left;
    Add(left, {-0.5f, 0}, {-1, 0}, 0);
    Add(left, {-0.5f, height * 0.8f}, {-1, 0}, 0.1f);
    TipShapeSegment top;
    for (int i = 0; i < topPoints; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(topPoints - 1);
        const float x = -0.5f + s;
        // A low dome: a little higher in the middle than at the edges.
        const float y = height * (0.8f + 0.2f * std::sin(s * PI));
        const float slope = height * 0.2f * PI * std::cos(s * PI);
        Add(top, {x, y}, {-slope, 1}, 0.1f + 0.8f * s);
    }
    TipShapeSegment right;
    Add(right, {0.5f, height * 0.8f}, {1, 0}, 0.9f);
    Add(right, {0.5f, 0}, {1, 0}, 1);
    return {left, top, right};
}

}  // namespace Tavi
