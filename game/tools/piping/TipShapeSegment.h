#pragma once
// One smooth strip of a nozzle's cross-section. A point's x runs across the stroke and its y
// is the height above the surface, in tip units the stroke display multiplies by the width.
// A hard edge between two faces is a new segment.

#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Reflector;
}

namespace Tavi {

struct TipShapeSegment {
    std::vector<Engine::Vector2> points;
    /// One per point; a missing one counts as straight up.
    std::vector<Engine::Vector2> normals;
    /// The texture's v coordinate of each point; a missing one counts as 0.
    std::vector<float> uvs;

    Engine::Vector2 NormalAt(std::size_t i) const {
        return i < normals.size() ? normals[i] : Engine::Vector2{0, 1};
    }
    float UvAt(std::size_t i) const { return i < uvs.size() ? uvs[i] : 0.0f; }

    void Reflect(Engine::Reflector& r);
};

}  // namespace Tavi
