#pragma once
// What Polyline::Distribute splits a polyline into: a step's own sections.

#include "game/geometry/PolylineSectionByWeight.h"

namespace Tavi {

class PolylineSectionDistribution {
public:
    virtual ~PolylineSectionDistribution() = default;

    virtual int SectionCount() const = 0;
    /// The section stays owned by the distribution; Distribute writes into it.
    virtual PolylineSectionByWeight& GetSection(int index) = 0;
};

}  // namespace Tavi
