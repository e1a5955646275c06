/*
 * Links Bullet's collision objects back to the engine's records and turns engine transforms into
 * poses Bullet can use. The user index on an object says which record type its user pointer holds,
 * so the lookups check it before they cast. The pose helpers replace non-finite input with neutral
 * values, while PlacedSanely lets a caller detect such a transform first and leave the object
 * where it is.
 */
#include "engine/physics/PhysicsRecords.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Engine {

// Bullet starts the user index at -1, which matches neither Collider nor Body, so untagged objects
// fall through to the null results below.
PhysicsObjectKind KindOf(const btCollisionObject* object) {
    return static_cast<PhysicsObjectKind>(object->getUserIndex());
}

ColliderRecord* ColliderRecordOf(const btCollisionObject* object) {
    return KindOf(object) == PhysicsObjectKind::Collider
               ? static_cast<ColliderRecord*>(object->getUserPointer())
               : nullptr;
}

BodyRecord* BodyRecordOf(const btCollisionObject* object) {
    switch (KindOf(object)) {
        case PhysicsObjectKind::Body:
            return static_cast<BodyRecord*>(object->getUserPointer());
        case PhysicsObjectKind::Collider:
            // Null for a static collider; a trigger gives the body it follows.
            return static_cast<ColliderRecord*>(object->getUserPointer())->body;
        default:
            return nullptr;
    }
}

int LayerOf(const btCollisionObject* object) {
    switch (KindOf(object)) {
        case PhysicsObjectKind::Body:
            return static_cast<BodyRecord*>(object->getUserPointer())->layer;
        case PhysicsObjectKind::Collider:
            return static_cast<ColliderRecord*>(object->getUserPointer())->layer;
        default:
            return -1;
    }
}

ColliderRecord* ColliderAt(const btCollisionObject* object, int part, int index) {
    if (ColliderRecord* own = ColliderRecordOf(object))
        return own;
    BodyRecord* body = BodyRecordOf(object);
    if (!body || body->parts.empty())
        return nullptr;
    // A negative part means index is a child number, and parts has the same order as the
    // compound's children.
    if (body->compound && part < 0 && index >= 0 &&
        static_cast<std::size_t>(index) < body->parts.size())
        return body->parts[index];
    if (body->compound) {
        // Otherwise the index names a triangle, not a child, so the first concave part is taken as
        // the mesh that was hit.
        for (ColliderRecord* c : body->parts) {
            if (c->concave)
                return c;
        }
    }
    return body->parts.front();
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

namespace {
bool IsFinite(const btTransform& pose) {
    const btQuaternion q = pose.getRotation();
    // The qualifier is needed because this overload hides the Vector3 one inside the unnamed
    // namespace.
    return Engine::IsFinite(FromBullet(pose.getOrigin())) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}
}  // namespace

btTransform PoseOf(const Transform& t) {
    const btTransform pose(ToBullet(t.Rotation()), ToBullet(t.Position()));
    return IsFinite(pose) ? pose : btTransform::getIdentity();
}

btTransform ColliderPose(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    // The shape centre goes through the whole transform, so scale and rotation move the offset
    // too.
    const btTransform pose(ToBullet(t.Rotation()),
                           ToBullet(t.TransformPoint(collider.ShapeCenter())));
    return IsFinite(pose) ? pose : btTransform::getIdentity();
}

Vector3 AbsoluteScale(const Transform& t) {
    const Vector3 scale = glm::abs(t.LossyScale());
    return Engine::IsFinite(scale) ? scale : Vector3(1);
}

bool IsIdentity(const btTransform& t) {
    // The angle is in radians and takes the shorter way round, so q and -q both count as the same
    // rotation.
    return t.getOrigin().fuzzyZero() &&
           t.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f;
}

bool PlacedSanely(const Transform& t) {
    const Quaternion q = t.Rotation();
    if (Engine::IsFinite(t.Position()) && Engine::IsFinite(t.LossyScale()) && std::isfinite(q.w) &&
        Engine::IsFinite(Vector3(q.x, q.y, q.z)))
        return true;
    Log::Warning("Physics: '" + t.Name() +
                 "' has a position, rotation or scale that is not a finite number; its collider "
                 "stays where it was");
    return false;
}

}  // namespace Engine
