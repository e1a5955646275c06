#pragma once
// Durations of many frames in fixed memory: 10 µs bins up to 10 ms, 1 ms bins up to 1 s, one
// last bin beyond (where the largest sample stands for its edge). Adding never allocates; quantiles
// are read at the upper edge of their bin, so they never report less than was measured (within the
// bin width).

#include <array>
#include <cstdint>

namespace Engine {

class DurationHistogram {
public:
    static constexpr std::int64_t FINE_BIN_NS = 10'000;
    static constexpr std::int64_t COARSE_BIN_NS = 1'000'000;
    static constexpr std::int64_t FINE_LIMIT_NS = 10'000'000;
    static constexpr std::int64_t COARSE_LIMIT_NS = 1'000'000'000;

    void Add(std::int64_t nanoseconds);
    std::uint64_t Count() const { return count_; }
    double MeanMs() const;
    double MaxMs() const;
    /// q in [0, 1]; 0 with no samples. Never above the largest sample.
    double QuantileMs(double q) const;

private:
    static constexpr std::size_t FINE_BINS = FINE_LIMIT_NS / FINE_BIN_NS;
    static constexpr std::size_t COARSE_BINS = (COARSE_LIMIT_NS - FINE_LIMIT_NS) / COARSE_BIN_NS;
    static constexpr std::size_t BINS = FINE_BINS + COARSE_BINS + 1;

    static std::size_t BinOf(std::int64_t nanoseconds);
    static std::int64_t UpperEdgeNs(std::size_t bin);

    std::array<std::uint32_t, BINS> bins_{};
    std::uint64_t count_ = 0;
    double sumNs_ = 0.0;
    std::int64_t maxNs_ = 0;
};

}  // namespace Engine
