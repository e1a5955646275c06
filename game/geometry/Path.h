#pragma once
// Base of the guide paths that decoration steps walk; every authored one is a BezierPath.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Tavi {

class Path : public Engine::Component {
public:
    /// The flattened path, rotated and scaled like `transformation` (its position is not
    /// applied). The base has no path and returns no points.
    virtual std::vector<Engine::Vector2> GeneratePolyline(const Engine::Transform& transformation);
};

}  // namespace Tavi
