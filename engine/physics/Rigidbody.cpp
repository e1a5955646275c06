/*
 * Keeps a body's properties and forwards changes to the physics world while it is registered.
 * Setters store the value and call Changed, which does nothing without a record, so a disabled
 * body can be edited freely and is picked up when enabled. Velocity lives in two places: Bullet's
 * body holds it during simulation, and the fields here hold it when there is no body or
 * pendingVelocity is set. Readers and writers have to respect that flag.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {
// Bullet treats a mass of zero as a static body, so the replacement must be above zero.
constexpr float FALLBACK_MASS = 1e-4f;
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody '" + Name() + "': mass must be positive and finite");
        mass = FALLBACK_MASS;
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic)
        return;
    isKinematic_ = isKinematic;
    if (!isKinematic) {
        // A body let go starts from rest, whatever its animation was doing.
        velocity_ = Vector3(0);
        angularVelocity_ = Vector3(0);
        // Without this the getters would go on reporting the velocity of the existing Bullet body
        // instead of the zeros just stored.
        if (record_)
            record_->pendingVelocity = true;
    }
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag becomes 0, and so do NaN and infinity.
    drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    Changed();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::isfinite(angularDrag) ? std::max(angularDrag, 0.0f) : 0.0f;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    Changed();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation interpolation) {
    interpolation_ = interpolation;
    Changed();
}

Vector3 Rigidbody::Velocity() const {
    if (record_ && record_->body && !record_->pendingVelocity)
        return FromBullet(record_->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!IsFinite(velocity)) {
        Log::Warning("Rigidbody '" + Name() + "': velocity must be finite");
        return;
    }
    if (isKinematic_)
        return;
    velocity_ = velocity;
    if (!record_)
        return;
    // Bullet's body is written directly only when it is current; otherwise the value waits in the
    // fields.
    if (record_->body && !record_->dirty && !record_->pendingVelocity) {
        record_->body->setLinearVelocity(ToBullet(velocity));
        record_->body->activate(true);
    } else {
        // Setting the flag makes both stored velocities count, so the other one is fetched first.
        // Read afterwards, AngularVelocity would return the stale field.
        angularVelocity_ = AngularVelocity();
        record_->pendingVelocity = true;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (record_ && record_->body && !record_->pendingVelocity)
        return FromBullet(record_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (!IsFinite(velocity)) {
        Log::Warning("Rigidbody '" + Name() + "': angular velocity must be finite");
        return;
    }
    if (isKinematic_)
        return;
    angularVelocity_ = velocity;
    if (!record_)
        return;
    if (record_->body && !record_->dirty && !record_->pendingVelocity) {
        // With frozen rotation Bullet gets zero spin, while the field keeps the requested value.
        record_->body->setAngularVelocity(ToBullet(freezeRotation_ ? Vector3(0) : velocity));
        record_->body->activate(true);
    } else {
        // Saves the linear velocity before the flag switches Velocity to the stored field, as
        // SetVelocity does for the angular one.
        velocity_ = Velocity();
        record_->pendingVelocity = true;
    }
}

Vector3 Rigidbody::Position() const {
    // While the record is dirty the transform is used instead of the Bullet body's pose.
    if (record_ && record_->body && !record_->dirty)
        return FromBullet(record_->body->getWorldTransform().getOrigin());
    return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (record_ && record_->body && !record_->dirty)
        return FromBullet(record_->body->getWorldTransform().getRotation());
    return GetTransform().Rotation();
}

bool Rigidbody::IsSleeping() const {
    // A body that is not simulated, or is waiting for a rebuild, counts as awake.
    return record_ && record_->body && !record_->dirty && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (record_ && record_->body)
        record_->body->activate(true);
}

void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", mass_);
    r.Field("drag", drag_);
    r.Field("angularDrag", angularDrag_);
    r.Field("useGravity", useGravity_);
    r.Field("isKinematic", isKinematic_);
    r.Field("freezeRotation", freezeRotation_);
    r.Field("interpolation", interpolation_);
    // Loading writes mass_ directly and bypasses SetMass, so the same check is repeated here.
    if (r.IsLoading() && !(mass_ > 0.0f && std::isfinite(mass_))) {
        Log::Warning("Rigidbody '" + Name() + "': mass must be positive and finite");
        mass_ = FALLBACK_MASS;
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(GetSceneObject().GetWorld()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Of(GetSceneObject().GetWorld()).RemoveBody(*this);
}

void Rigidbody::Changed() {
    if (record_)
        PhysicsWorld::Of(GetSceneObject().GetWorld()).BodyChanged(*this);
}

}  // namespace Engine
