/*
 * Passes the C entry points on to the single GeometryState, which keeps spacing and result between
 * calls. A spacing must be set before the makePolyline call it should affect. The count returned
 * there sizes the buffer for getPolyline, which copies whatever result is current.
 */
#include "native/geometry/GeometryApi.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "native/geometry/GeometryState.h"
#include "native/geometry/Point2.h"

using GeometryLib::GeometryState;
using GeometryLib::Point2;

extern "C" {

void setSpacing(double spacing) {
    GeometryState::Instance().SetSpacing(spacing);
}

int makePolyline(const double* points, const std::uint32_t* commands, int count, float x, float y,
                 float angle, float sx, float sy) {
    auto& state = GeometryState::Instance();
    // Null arrays or a count below one become an empty outline, which still replaces the previous
    // result.
    const std::size_t size =
        (points && commands && count > 0) ? static_cast<std::size_t>(count) : 0;
    try {
        std::vector<Point2> outline(size);
        for (std::size_t i = 0; i < size; ++i) {
            outline[i] = {points[2 * i], points[2 * i + 1]};
        }
        return state.MakePolyline(outline, std::span(commands, size), x, y, angle, sx, sy);
    } catch (...) {
        // Nothing may unwind into the caller; running out of memory yields no points.
        state.ClearResult();
        return 0;
    }
}

void getPolyline(float* buffer) {
    if (buffer == nullptr) {
        return;
    }
    const auto& result = GeometryState::Instance().Result();
    std::copy(result.begin(), result.end(), buffer);
}
}
