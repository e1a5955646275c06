#pragma once
// A cursor on a Polyline.

#include <cstdint>

#include "engine/core/Math.h"

namespace Tavi {

struct PolylinePosition {
    /// Index of the point at which the current segment begins.
    std::int32_t seg = 0;
    /// Distance travelled inside the current segment, from Points[seg].
    float segLength = 0;
    /// Distance from the start of the polyline.
    float length = 0;
    Engine::Vector2 pos{0, 0};

    friend bool operator==(const PolylinePosition&, const PolylinePosition&) = default;
};

}  // namespace Tavi
