/*
 * Forwards static calls to the physics world that belongs to the current World. The world is
 * looked up on each call and nothing is stored here, so a call made after the current world
 * changes reaches the new one.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSettings.h"

namespace Engine {
namespace {
PhysicsWorld& Current() {
    return PhysicsWorld::Of(World::Current());
}
}  // namespace

Vector3 Physics::Gravity() {
    return Current().Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    Current().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Edits a copy and hands it back whole, so the change goes through the world's setter. An
    // invalid layer leaves the copy as it was.
    LayerCollisionMatrix matrix = Current().LayerCollisions();
    matrix.SetCollides(layerA, layerB, !ignore);
    Current().SetLayerCollisions(matrix);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer outside 0-31 reads as ignored, because Collides returns false for it.
    return !Current().LayerCollisions().Collides(layerA, layerB);
}

void Physics::ApplySettings(const PhysicsSettings& settings) {
    Current().ApplySettings(settings);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask, RayTriggers triggers) {
    return Current().Raycast(ray, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           RayTriggers triggers) {
    return Raycast(Ray{origin, direction}, maxDistance, layerMask, triggers);
}

}  // namespace Engine
