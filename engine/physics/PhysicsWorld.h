#pragma once
// The simulation of one engine World. It is created on first use and steps once per fixed step,
// right after FixedUpdate: it reads moved transforms, advances Bullet by the fixed delta,
// writes dynamic bodies back to their transforms, then calls OnTriggerEnter and
// OnCollisionEnter on the behaviours of the objects whose colliders started touching.
// It starts with the project's settings (gravity, layer collisions) when the assets have them.
// Game code reaches it through the Physics facade.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;
class Rigidbody;
class World;
struct BodyRecord;
struct ColliderRecord;
struct PhysicsSettings;
struct PhysicsSimulation;

/// Whether ray casts see trigger colliders.
enum class RayTriggers { Hit, Ignore };

class PhysicsWorld {
public:
    /// Resource path of the project's physics settings.
    static constexpr std::string_view PROJECT_SETTINGS = "ProjectSettings/Physics";

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The simulation of `world`, created on first use.
    static PhysicsWorld& Of(World& world);

    Vector3 Gravity() const;
    /// Applies to every body at once, sleeping ones included.
    void SetGravity(const Vector3& gravity);
    const LayerCollisionMatrix& LayerCollisions() const;
    void SetLayerCollisions(const LayerCollisionMatrix& matrix);
    void ApplySettings(const PhysicsSettings& settings);
    /// Whether rays hit the back of mesh triangles (clockwise fronts face the ray's origin).
    bool QueriesHitBackfaces() const { return queriesHitBackfaces_; }
    void SetQueriesHitBackfaces(bool hit) { queriesHitBackfaces_ = hit; }

    /// The nearest hit within maxDistance (which may be infinite) on the layers in layerMask.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                      RayTriggers triggers);

    /// One fixed step; the world calls it from its fixed-step phase.
    void Step();

    std::size_t BodyCount() const;
    /// Dynamic bodies the solver still moves: neither kinematic nor asleep.
    std::size_t AwakeBodyCount() const;
    std::size_t ColliderCount() const;

    // Called by the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    static Rigidbody* AttachedBodyOf(const ColliderRecord& record);

private:
    void ShowInterpolatedPoses();

    World& world_;
    std::unique_ptr<PhysicsSimulation> sim_;
    bool queriesHitBackfaces_ = false;
    int stepHook_ = 0;
    int frameHook_ = 0;
};

}  // namespace Engine
