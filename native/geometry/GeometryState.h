#pragma once
// What the library remembers between calls: the spacing and the last result.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "native/geometry/Point2.h"

namespace GeometryLib {

class GeometryState {
public:
    static GeometryState& Instance();

    void SetSpacing(double spacing);
    double Spacing() const { return spacing_; }

    /// Replaces the last result; returns its point count.
    int MakePolyline(std::span<const Point2> points, std::span<const std::uint32_t> commands,
                     float x, float y, float angle, float sx, float sy);
    void ClearResult() noexcept { result_.clear(); }
    /// x, y pairs of the last result.
    const std::vector<float>& Result() const { return result_; }

    /// Upper bound of the points of one result (and of the flattening behind it).
    static constexpr std::size_t kMaxPoints = std::size_t{1} << 20;

private:
    double spacing_ = 0.01;
    std::vector<float> result_;
};

}  // namespace GeometryLib
