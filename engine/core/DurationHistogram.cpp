/*
 * Counts durations in fixed bins and reads quantiles back from the counts. BinOf and UpperEdgeNs
 * describe the same layout from two sides and must change together. The sum and the maximum are
 * kept beside the bins, so the mean and the maximum are not rounded to a bin width.
 */
#include "engine/core/DurationHistogram.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr double NS_PER_MS = 1e6;

}  // namespace

// Bins hold (lower, upper]: a duration on an edge reports itself.
std::size_t DurationHistogram::BinOf(std::int64_t nanoseconds) {
    // The -1 keeps an edge in the bin it closes: 10'000 ns gives 9'999 / 10'000 = bin 0, while
    // 10'001 ns gives bin 1.
    if (nanoseconds <= FINE_LIMIT_NS)
        return nanoseconds == 0 ? 0 : static_cast<std::size_t>((nanoseconds - 1) / FINE_BIN_NS);
    if (nanoseconds <= COARSE_LIMIT_NS)
        return FINE_BINS +
               static_cast<std::size_t>((nanoseconds - FINE_LIMIT_NS - 1) / COARSE_BIN_NS);
    return BINS - 1;
}

std::int64_t DurationHistogram::UpperEdgeNs(std::size_t bin) {
    if (bin < FINE_BINS)
        return static_cast<std::int64_t>(bin + 1) * FINE_BIN_NS;
    return FINE_LIMIT_NS + static_cast<std::int64_t>(bin - FINE_BINS + 1) * COARSE_BIN_NS;
}

void DurationHistogram::Add(std::int64_t nanoseconds) {
    // A negative duration counts as zero, which also keeps the bin index in range.
    nanoseconds = std::max<std::int64_t>(nanoseconds, 0);
    ++bins_[BinOf(nanoseconds)];
    ++count_;
    sumNs_ += static_cast<double>(nanoseconds);
    maxNs_ = std::max(maxNs_, nanoseconds);
}

double DurationHistogram::MeanMs() const {
    return count_ == 0 ? 0.0 : sumNs_ / static_cast<double>(count_) / NS_PER_MS;
}

double DurationHistogram::MaxMs() const {
    return static_cast<double>(maxNs_) / NS_PER_MS;
}

double DurationHistogram::QuantileMs(double q) const {
    if (count_ == 0)
        return 0.0;
    // The rank of the sample at q, counted from 1 (nearest-rank).
    const double clamped = std::clamp(q, 0.0, 1.0);
    // With 5 samples, q = 0.5 gives 2.5 and so rank 3; q = 0 would give rank 0 and is raised to 1.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(clamped * static_cast<double>(count_))));
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < BINS; ++bin) {
        seen += bins_[bin];
        if (seen >= rank && bin == BINS - 1)
            return MaxMs();  // the last bin has no upper edge
        // A lone sample of 12'000 ns lies in the bin ending at 20'000 ns; the min reports 0.012
        // ms, not 0.02.
        if (seen >= rank)
            return static_cast<double>(std::min(UpperEdgeNs(bin), maxNs_)) / NS_PER_MS;
    }
    return MaxMs();
}

}  // namespace Engine
