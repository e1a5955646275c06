/*
 * Measures the nozzle's points in Init and samples the width curve on request, falling back to a
 * default width.
 */
#include "game/tools/piping/Brush.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "game/tools/piping/BrushTip.h"

namespace Tavi {

void Brush::Init() {
    tipVertexCount = 0;
    // The search starts low on purpose: a tip without points gives -50, as authored tools expect.
    float highest = -100;
    if (const BrushTip* shape = Tip()) {
        for (const TipShapeSegment& segment : shape->segments) {
            tipVertexCount += static_cast<int>(segment.points.size());
            for (const Engine::Vector2& point : segment.points)
                highest = std::max(highest, point.y);
        }
    }
    // Points reaching from y = 0 to y = 1 give 0.5.
    tipSize = highest * 0.5f;
}

float Brush::GetWidth(float t) const {
    if (size.Length() == 0)
        return DEFAULT_WIDTH;
    // Stretches t over the curve's own time span: with keys from 0 to 2, t = 0.25 samples time
    // 0.5.
    const auto& keys = size.Keys();
    const float first = keys.front().time;
    const float last = keys.back().time;
    const float width = size.Evaluate(first + (last - first) * t);
    // A NaN or infinite width would spread into the vertices built from it.
    return std::isfinite(width) ? width : DEFAULT_WIDTH;
}

void Brush::Reflect(Engine::Reflector& r) {
    r.Field("tip", tip);
    r.Field("size", size);
    r.Field("twist", twist);
}

}  // namespace Tavi
