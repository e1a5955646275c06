#pragma once
// Base of every collider. A collider takes part in the simulation while it is enabled and its
// object is active; disabling either takes it out of the world. Colliders on an object with a
// Rigidbody, or below one, move with that body; the others stay where their transform puts
// them. A trigger reports overlaps instead of pushing things apart.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld;
struct PhysicsSimulation;
class Rigidbody;
struct ColliderRecord;
struct ColliderShape;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    /// The body this collider moves with, null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    void Reflect(Reflector& r) override;

    void OnEnable() final;
    void OnDisable() final;

    /// Shape at the given absolute scale, centred on the collider's centre; null when the
    /// collider has nothing to collide with (an empty mesh). Dynamic bodies need convex shapes.
    virtual std::unique_ptr<ColliderShape> CreateShape(const Vector3& scale,
                                                       bool dynamicBody) const = 0;
    /// Offset of the shape from the object's origin, in the object's local space.
    virtual Vector3 ShapeCenter() const { return Vector3(0); }

protected:
    Collider() = default;
    /// Derived colliders call this when a field that shapes them changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsSimulation;
    bool isTrigger_ = false;
    ColliderRecord* record_ = nullptr;  // owned by the physics world while simulated
};

}  // namespace Engine
