#pragma once
// Scoring of the steps laid along a path: the player's run is cut into sections, each held
// with one choice, and every section is sampled at even steps of about `sample` length units.
// The piping and sprinkle steps both score this way, each weighting its samples as it was
// tuned; the order of the sum is part of the score.

#include <cmath>
#include <cstddef>
#include <vector>

namespace Tavi {

/// Sums `term(section, position)` over every sample of every section between consecutive
/// `bounds`. A section holds round((b - a) / sample) samples, halves rounding to even (the
/// rounding the sampling was designed with), spread from its start up to but not including
/// its end.
template <class Term>
float SumSectionSamples(const std::vector<float>& bounds, float sample, Term&& term) {
    float sum = 0;
    for (std::size_t section = 1; section < bounds.size(); ++section) {
        const float a = bounds[section - 1];
        const float b = bounds[section];
        const int n = static_cast<int>(std::nearbyint((b - a) / sample));
        for (int k = 0; k < n; ++k) {
            const float p = a + (b - a) * static_cast<float>(k) / static_cast<float>(n);
            sum += term(section - 1, p);
        }
    }
    return sum;
}

}  // namespace Tavi
