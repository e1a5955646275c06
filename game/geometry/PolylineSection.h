#pragma once
// A stretch of a polyline, kept for section bookkeeping.

#include "game/geometry/PolylinePosition.h"

namespace Tavi {

struct PolylineSection {
    PolylinePosition start;
    float finish = 0;
};

}  // namespace Tavi
