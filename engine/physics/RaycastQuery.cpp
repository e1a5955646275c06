/*
 * Finds the nearest collider along a ray that passes the layer and trigger filters. CastRay checks
 * the input, syncs the simulation, cuts the ray at the bounds of everything simulated and runs
 * Bullet's ray test with NearestRayHit. That callback filters twice: first whole Bullet objects,
 * then the exact collider that was struck. Bullet reports hits as fractions of the cut ray, so
 * distances are rebuilt from that length.
 */
#include "engine/physics/RaycastQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

/// Rays of unlimited length end this far beyond the bounds of everything simulated.
constexpr float RAY_BOUNDS_MARGIN = 1.0f;

/// Distance along a unit ray at which it leaves the box, or a negative value if it misses.
float ExitDistance(const btVector3& origin, const btVector3& direction, const btVector3& min,
                   const btVector3& max) {
    // Starting at zero makes a box behind the origin a miss: its exit is negative, so enter >
    // exit. An origin inside the box still works.
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        // A ray parallel to this axis never crosses its two planes, so it misses unless it starts
        // between them. This also avoids dividing by almost zero.
        if (std::abs(d) < 1e-12f) {
            if (o < min[axis] || o > max[axis])
                return -1.0f;
            continue;
        }
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        // The ray is inside the box where the intervals of all three axes overlap. For a box from
        // -1 to 1 and a ray from x = -5 along +x, the x axis gives 4 to 6 and the result is 6.
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit)
            return -1.0f;
    }
    return exit;
}

// Collects the closest accepted hit. collider stays null when nothing was accepted, which is how
// CastRay recognises a miss.
struct NearestRayHit : btCollisionWorld::RayResultCallback {
    std::uint32_t layerMask = ~0u;
    bool hitTriggers = true;
    ColliderRecord* collider = nullptr;
    btVector3 normal{0, 1, 0};

    bool Accepts(const ColliderRecord& c) const {
        const int layer = c.collider->GetSceneObject().Layer();
        // The layer is validated before the shift, since shifting by a negative or too large count
        // is undefined.
        if (!LayerCollisionMatrix::IsValidLayer(layer) || !((layerMask >> layer) & 1u))
            return false;
        return hitTriggers || !c.collider->IsTrigger();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderRecord* own = ColliderRecordOf(object))
            return Accepts(*own);
        const BodyRecord* body = BodyRecordOf(object);
        if (!body)
            return false;
        // A body can carry several colliders with different layers, so one acceptable part is
        // enough to test it. addSingleResult then checks the part actually struck.
        return std::any_of(body->parts.begin(), body->parts.end(),
                           [this](const ColliderRecord* c) { return Accepts(*c); });
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const auto* shapeInfo = result.m_localShapeInfo;
        ColliderRecord* hit =
            ColliderAt(result.m_collisionObject, shapeInfo ? shapeInfo->m_shapePart : -1,
                       shapeInfo ? shapeInfo->m_triangleIndex : -1);
        // Returning the unchanged fraction drops this hit without shortening the ray, so an
        // accepted collider behind a filtered one is still found.
        if (!hit || !Accepts(*hit) || result.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = hit;
        // The normal may arrive in the object's space; its rotation turns it to world space.
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> CastRay(PhysicsSimulation& sim, const RayQuery& query) {
    const Ray& ray = query.ray;
    const float maxDistance = query.maxDistance;
    const float length = glm::length(ray.direction);
    // The negated comparison also rejects a NaN distance, while infinity passes.
    if (!IsFinite(ray.origin) || !std::isfinite(length) || length < 1e-12f || !(maxDistance > 0.0f))
        return std::nullopt;
    // Has to come before the bounds are read, or they would not cover objects that just moved.
    sim.SyncToSimulation();
    if (sim.bodies.empty() && sim.colliders.empty())
        return std::nullopt;

    const btVector3 origin = ToBullet(ray.origin);
    const btVector3 direction = ToBullet(ray.direction / length);
    btVector3 min;
    btVector3 max;
    sim.broadphase.getBroadphaseAabb(min, max);
    const btVector3 margin(RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN);
    const float exit = ExitDistance(origin, direction, min - margin, max + margin);
    if (exit < 0.0f)
        return std::nullopt;
    // With bounds reaching x = 10, the margin makes them 11, so an endless ray from the centre
    // along +x gets a reach of 11.
    const float reach = std::min(maxDistance, exit);

    NearestRayHit callback;
    callback.layerMask = query.layerMask;
    callback.hitTriggers = query.triggers == RayTriggers::Hit;
    if (!query.hitBackfaces)
        callback.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    const btVector3 to = origin + direction * reach;
    sim.dynamics.rayTest(origin, to, callback);
    if (!callback.collider)
        return std::nullopt;

    RaycastHit hit;
    // The fraction is relative to reach, not to maxDistance: 0.5 of a reach of 11 is 5.5 units.
    hit.distance = reach * callback.m_closestHitFraction;
    hit.point = ray.origin + (ray.direction / length) * hit.distance;
    hit.normal = FromBullet(callback.normal.normalized());
    Collider* collider = callback.collider->collider;
    hit.collider = collider;
    if (callback.collider->body)
        hit.rigidbody = callback.collider->body->rigidbody;
    hit.sceneObject = collider->Owner();
    return hit;
}

}  // namespace Engine
