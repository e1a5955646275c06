#pragma once
// One point where two colliders touch, in world space.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {

class Collider;

struct ContactPoint {
    Vector3 point{0};
    /// Points away from the other collider's surface, towards this one.
    Vector3 normal{0, 1, 0};
    /// Negative while the colliders overlap.
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

}  // namespace Engine
