/*
 * Ties a collider to the physics world of its scene object: enabling adds it, disabling removes
 * it, and shape changes are passed on only while it has a record there.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger)
        return;
    isTrigger_ = isTrigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // While simulated, the record decides the body. Without one, the nearest body is searched for
    // up the hierarchy, and a trigger gets null.
    if (record_)
        return PhysicsWorld::AttachedBodyOf(*record_);
    return isTrigger_ ? nullptr : GetComponentInParent<Rigidbody>();
}

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger_);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetSceneObject().GetWorld()).AddCollider(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Of(GetSceneObject().GetWorld()).RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (record_)
        PhysicsWorld::Of(GetSceneObject().GetWorld()).ColliderChanged(*this);
}

}  // namespace Engine
