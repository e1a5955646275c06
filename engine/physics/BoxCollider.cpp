/*
 * Turns a centre and a size into a Bullet box. The setters store the value and call ShapeChanged,
 * so a collider already in the world is updated. CreateShape uses the size alone; the centre is
 * reported separately through ShapeCenter.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/physics/ColliderShape.h"

namespace Engine {
namespace {
constexpr float MIN_HALF_EXTENT = 1e-4f;
constexpr float DEFAULT_MARGIN = 0.04f;
}  // namespace

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", center_);
    r.Field("size", size_);
}

std::unique_ptr<ColliderShape> BoxCollider::CreateShape(const Vector3& scale,
                                                        bool /*dynamicBody*/) const {
    // Negative or zero sides still give positive extents: size (2, 0, 1) at scale (1, 1, -3)
    // becomes (1, 0.0001, 1.5).
    const Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(MIN_HALF_EXTENT));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet rounds boxes by their margin; small boxes need a margin to match.
    const float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.1 gives 0.02; from 0.2 up the cap of 0.04 applies.
    shape->setMargin(std::min(DEFAULT_MARGIN, smallest * 0.2f));
    auto result = std::make_unique<ColliderShape>();
    result->shape = std::move(shape);
    return result;
}

}  // namespace Engine
