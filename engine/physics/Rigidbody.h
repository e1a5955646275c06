#pragma once
// A body the simulation moves. Dynamic bodies fall and collide and write their pose back to the
// transform after every fixed step; kinematic bodies follow their transform and push dynamic
// ones out of the way. The colliders on its object and below it form the body's shape.
// Moving the transform of a dynamic body teleports it at the next fixed step.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class PhysicsWorld;
struct PhysicsSimulation;
struct BodyRecord;

/// How the transform of a dynamic body moves between fixed steps.
enum class RigidbodyInterpolation {
    None = 0,
    /// Shows the body between its last two fixed-step poses, one step behind.
    Interpolate = 1,
};

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    /// Non-positive masses are replaced by a small positive one, with a warning.
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    RigidbodyInterpolation Interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation interpolation);

    /// World units per second; a kinematic body reports how its transform moved last step.
    Vector3 Velocity() const;
    /// Ignored while kinematic.
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    /// The simulated pose (the transform may show an interpolated one).
    Vector3 Position() const;
    Quaternion Rotation() const;
    bool IsSleeping() const;
    void WakeUp();

    void Reflect(Reflector& r) override;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    friend struct PhysicsSimulation;
    void Changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 velocity_{0};           // kept while not simulated
    Vector3 angularVelocity_{0};    // kept while not simulated
    BodyRecord* record_ = nullptr;  // owned by the physics world while simulated
};

}  // namespace Engine
