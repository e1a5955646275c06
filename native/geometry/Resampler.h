#pragma once
// Resamples a chain of points so that consecutive points lie a fixed distance apart along
// it; the last point is always the chain's end.

#include <cstddef>
#include <vector>

#include "native/geometry/Point2.h"

namespace GeometryLib {

class Resampler {
public:
    /// A chain too long for `maxPoints` at `spacing` is resampled at the coarser spacing
    /// that fits, so its whole shape is kept.
    Resampler(double spacing, std::size_t maxPoints);

    std::vector<Point2> Resample(const std::vector<Point2>& chain) const;

private:
    static double ChainLength(const std::vector<Point2>& chain);
    double StepFor(double length) const;

    double spacing_;
    std::size_t maxPoints_;
};

}  // namespace GeometryLib
