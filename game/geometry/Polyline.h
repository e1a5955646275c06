#pragma once
// A flattened guide path: points in path order in the step's display space, with the total
// length kept up to date. Tools walk it with PolylinePosition cursors.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/geometry/PolylinePosition.h"
#include "game/geometry/PolylineSectionDistribution.h"

namespace Engine {
class Transform;
}

namespace Tavi {

class Path;

class Polyline {
public:
    Polyline() = default;
    explicit Polyline(const std::vector<Engine::Vector2>& points);
    /// The flattened `path` (empty without one), turned and scaled like `transformation`.
    Polyline(Engine::Ref<Path> path, const Engine::Transform& transformation);

    const std::vector<Engine::Vector2>& Points() const { return points_; }
    /// Sum of the distances between consecutive points.
    float Length() const { return length_; }
    /// (0, 0) while there are no points.
    Engine::Vector2 FirstPoint() const;
    Engine::Vector2 LastPoint() const;
    PolylinePosition StartPosition() const;
    /// On the last point; on an empty polyline the same as StartPosition.
    PolylinePosition LastPosition() const;

    void AddPoint(Engine::Vector2 point);
    void Clear();

    /// The cursor moved `delta` further along; it never passes the last point.
    PolylinePosition Advance(float delta, PolylinePosition position) const;
    /// Gives every section its Start, Finish and Length by its share of the weights.
    void Distribute(PolylineSectionDistribution& distribution) const;

private:
    std::vector<Engine::Vector2> points_;
    float length_ = 0;
};

}  // namespace Tavi
