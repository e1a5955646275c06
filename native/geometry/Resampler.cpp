/*
 * Walks a chain once, placing samples at multiples of a step that StepFor derives from the total
 * length, then settles the exact end point.
 */
#include "native/geometry/Resampler.h"

#include <algorithm>

namespace GeometryLib {

namespace {
// A remainder this small (relative to the step) means the last sample already is the end.
constexpr double kEndTolerance = 1e-6;
}  // namespace

// StepFor subtracts 2 and divides by the result, so 3 is the smallest workable limit.
Resampler::Resampler(double spacing, std::size_t maxPoints)
    : spacing_(spacing), maxPoints_(std::max<std::size_t>(maxPoints, 3)) {}

std::vector<Point2> Resampler::Resample(const std::vector<Point2>& chain) const {
    if (chain.empty()) {
        return {};
    }
    const double length = ChainLength(chain);
    const double step = StepFor(length);
    std::vector<Point2> result{chain.front()};
    // Targets are k * step rather than a running sum, so rounding does not drift.
    std::size_t k = 1;
    double travelled = 0;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const double segment = Length(chain[i] - chain[i - 1]);
        // Repeated points would mean a division by zero below.
        if (segment <= 0) {
            continue;
        }
        for (double target = step * k; target <= travelled + segment; target = step * ++k) {
            result.push_back(Lerp(chain[i - 1], chain[i], (target - travelled) / segment));
        }
        travelled += segment;
    }
    // The loop leaves k one past the last sample placed. A chain of zero length keeps just its
    // front point.
    const double lastSample = step * static_cast<double>(k - 1);
    if (result.size() > 1 && length - lastSample <= step * kEndTolerance) {
        result.back() = chain.back();
    } else if (length > 0) {
        result.push_back(chain.back());
    }
    return result;
}

double Resampler::ChainLength(const std::vector<Point2>& chain) {
    double length = 0;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        length += Length(chain[i] - chain[i - 1]);
    }
    return length;
}

double Resampler::StepFor(double length) const {
    // The front, at most limit samples and the end fit in maxPoints_. Length 10, spacing 1 and 6
    // points give limit 4 and step 2.5.
    const double limit = static_cast<double>(maxPoints_ - 2);
    return length / spacing_ > limit ? length / limit : spacing_;
}

}  // namespace GeometryLib
