#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/geometry/Path.h"

namespace Tavi::Testing {

/// A guide path with fixed points, so tests need no Bezier flattening.
class FixedPath : public Path {
public:
    std::vector<Engine::Vector2> points;
    std::vector<Engine::Vector2> GeneratePolyline(const Engine::Transform&) override {
        return points;
    }
};

}  // namespace Tavi::Testing
