#pragma once
// The nearest collider along a ray (private to engine/physics). Rays of unlimited length are
// cut where they leave the bounds of everything simulated, which keeps Bullet's hit fractions
// precise.

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

struct PhysicsSimulation;

struct RayQuery {
    Ray ray;
    float maxDistance = 0.0f;
    std::uint32_t layerMask = ~0u;
    RayTriggers triggers = RayTriggers::Hit;
    bool hitBackfaces = false;
};

/// Brings the simulation up to date with the transforms first.
std::optional<RaycastHit> CastRay(PhysicsSimulation& sim, const RayQuery& query);

}  // namespace Engine
