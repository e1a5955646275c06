#pragma once
// What the physics world keeps for each simulated collider and body (private to
// engine/physics).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ColliderShape.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;
struct BodyRecord;
struct ColliderRecord;

/// Tells the two kinds of Bullet objects apart through their user index.
enum class PhysicsObjectKind : int { None = 0, Collider = 1, Body = 2 };

inline constexpr std::uint64_t NEVER_SEEN_VERSION = ~std::uint64_t{0};

struct ColliderRecord {
    Collider* collider = nullptr;
    ObjectId id = 0;
    std::unique_ptr<ColliderShape> shape;
    /// Own Bullet object of a static collider or a trigger; null for a part of a body.
    std::unique_ptr<btCollisionObject> object;
    /// The body it is part of, or (for a trigger) the body it follows; null when static.
    BodyRecord* body = nullptr;
    bool partOfBody = false;
    bool concave = false;
    bool inWorld = false;
    bool dirty = true;
    int layer = 0;
    Vector3 scale{1};
    std::uint64_t transformVersion = NEVER_SEEN_VERSION;
    std::size_t index = 0;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    ObjectId id = 0;
    /// Shapes of removed colliders, kept until the compound that points at them is rebuilt.
    std::vector<std::unique_ptr<ColliderShape>> retiredShapes;
    /// Null when a single centred collider's shape serves as the body's shape.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    btCollisionShape* shape = nullptr;
    /// Every solid collider attached to the body.
    std::vector<ColliderRecord*> colliders;
    /// Those with a shape, in the order of the compound's children.
    std::vector<ColliderRecord*> parts;
    bool kinematic = false;
    bool inWorld = false;
    bool dirty = true;
    bool pendingVelocity = false;
    bool interpolated = false;
    int layer = 0;
    std::uint64_t writtenVersion = NEVER_SEEN_VERSION;
    btTransform previousPose = btTransform::getIdentity();
    btTransform currentPose = btTransform::getIdentity();
    btVector3 velocityBeforeStep{0, 0, 0};
    std::size_t index = 0;
};

// Finding our records behind Bullet's objects.
PhysicsObjectKind KindOf(const btCollisionObject* object);
ColliderRecord* ColliderRecordOf(const btCollisionObject* object);
/// The body an object belongs to or follows (a trigger on a body), or null.
BodyRecord* BodyRecordOf(const btCollisionObject* object);
int LayerOf(const btCollisionObject* object);
/// The collider behind one side of a contact or ray hit. Parts of a compound are told apart
/// by their child index; a mesh inside a compound reports a triangle instead (part >= 0).
ColliderRecord* ColliderAt(const btCollisionObject* object, int part, int index);

// Poses of our transforms for Bullet. Poses and scales that are not numbers become neutral
// ones, so Bullet never sees them.
bool IsFinite(const Vector3& v);
btTransform PoseOf(const Transform& t);
btTransform ColliderPose(const Collider& collider);
Vector3 AbsoluteScale(const Transform& t);
bool IsIdentity(const btTransform& t);
/// False, with a warning, for a transform that is not finite somewhere.
bool PlacedSanely(const Transform& t);

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace Engine
