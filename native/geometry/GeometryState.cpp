#include "native/geometry/GeometryState.h"

#include <cmath>

#include "native/geometry/FlatOutline.h"
#include "native/geometry/OutlineReader.h"
#include "native/geometry/Placement.h"
#include "native/geometry/Resampler.h"

namespace GeometryLib {

namespace {
// Curves are cut finer than the output spacing so that resampled points sit on the curve
// to well within a hundredth of a step.
constexpr double kToleranceOfSpacing = 0.01;
}  // namespace

GeometryState& GeometryState::Instance() {
    static GeometryState state;
    return state;
}

void GeometryState::SetSpacing(double spacing) {
    if (std::isfinite(spacing) && spacing > 0) {
        spacing_ = spacing;
    }
}

int GeometryState::MakePolyline(std::span<const Point2> points,
                                std::span<const std::uint32_t> commands, float x, float y,
                                float angle, float sx, float sy) {
    result_.clear();
    FlatOutline outline(spacing_ * kToleranceOfSpacing, kMaxPoints);
    OutlineReader(points, commands).ReadInto(outline);
    const auto resampled = Resampler(spacing_, kMaxPoints).Resample(outline.Points());
    result_ = Placement(x, y, angle, sx, sy).Apply(resampled);
    return static_cast<int>(result_.size() / 2);
}

}  // namespace GeometryLib
