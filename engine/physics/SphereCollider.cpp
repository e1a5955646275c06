/*
 * Turns a radius and an object scale into a Bullet sphere. The setters store their value and then
 * call ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/physics/ColliderShape.h"

namespace Engine {
namespace {
constexpr float MIN_RADIUS = 1e-4f;
}  // namespace

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", center_);
    r.Field("radius", radius_);
}

std::unique_ptr<ColliderShape> SphereCollider::CreateShape(const Vector3& scale,
                                                           bool /*dynamicBody*/) const {
    const Vector3 s = glm::abs(scale);
    // A radius of 0.5 with scale (1, -3, 2) gives 1.5. The minimum keeps a zero radius or scale
    // from producing an empty sphere.
    const float radius = std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), MIN_RADIUS);
    auto result = std::make_unique<ColliderShape>();
    result->shape = std::make_unique<btSphereShape>(radius);
    return result;
}

}  // namespace Engine
