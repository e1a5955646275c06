#pragma once
// A flattened guide path: points in path order in the step's display space, with the total
// length kept up to date. Tools walk it with PolylinePosition cursors.

#include <glm/vec2.hpp>

#include <vector>

#include "game/geometry/PolylinePosition.h"
#include "game/geometry/PolylineSectionDistribution.h"

namespace Tavi {

class Polyline {
public:
    Polyline() = default;
    explicit Polyline(const std::vector<glm::vec2>& points);

    const std::vector<glm::vec2>& Points() const { return points_; }
    /// Sum of the distances between consecutive points.
    float Length() const { return length_; }
    /// (0, 0) while there are no points.
    glm::vec2 FirstPoint() const;
    glm::vec2 LastPoint() const;
    PolylinePosition StartPosition() const;
    /// On the last point; on an empty polyline the same as StartPosition.
    PolylinePosition LastPosition() const;

    void AddPoint(glm::vec2 point);
    void Clear();

    /// The cursor moved `delta` further along; it never passes the last point.
    PolylinePosition Advance(float delta, PolylinePosition position) const;
    /// Gives every section its Start, Finish and Length by its share of the weights.
    void Distribute(PolylineSectionDistribution& distribution) const;

private:
    std::vector<glm::vec2> points_;
    float length_ = 0;
};

}  // namespace Tavi
