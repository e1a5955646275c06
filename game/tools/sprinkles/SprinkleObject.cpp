#include "game/tools/sprinkles/SprinkleObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Tavi {

namespace {

Engine::Vector3 ClampMagnitude(const Engine::Vector3& v, float limit) {
    const float length = glm::length(v);
    return length > limit && length > 0 ? v * (limit / length) : v;
}

/// The world-space box around the piece's mesh; empty without one.
Engine::Bounds WorldBounds(const Engine::SceneObject& object) {
    const auto* filter = object.GetComponent<Engine::MeshFilter>();
    if (!filter || !filter->SharedMesh())
        return {};
    const Engine::Bounds local = filter->SharedMesh()->Bounds();
    const Engine::Transform& transform = object.GetTransform();
    Engine::Bounds world{transform.TransformPoint(local.Min()), Engine::Vector3(0)};
    for (int corner = 0; corner < 8; ++corner) {
        const Engine::Vector3 pick{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                   corner & 4 ? 1.0f : -1.0f};
        world.Encapsulate(transform.TransformPoint(local.center + local.extents * pick));
    }
    return world;
}

int LayerOf(const Engine::Collision& collision) {
    const Engine::SceneObject* other = collision.GetSceneObject();
    return other ? other->Layer() : -1;
}

}  // namespace

void SprinkleObject::Init() {
    const auto* box = GetSceneObject().GetComponent<Engine::BoxCollider>();
    bottom = box ? box->Size().z * 0.5f : 0;
}

void SprinkleObject::Init(const SprinkleObject& original) {
    const Engine::Transform& transform = GetTransform();
    radius = original.bottom * glm::length(transform.LocalScale()) * RADIUS_SHARE;
    rotation = transform.LocalRotation();
    const auto* box = GetSceneObject().GetComponent<Engine::BoxCollider>();
    reach = box ? glm::length(box->Size() * transform.LocalScale()) * 0.5f : radius;
}

void SprinkleObject::Inside1Unit() {
    const Engine::Bounds bounds = WorldBounds(GetSceneObject());
    const float largest = std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
    if (largest <= 0)
        return;
    Engine::Transform& transform = GetTransform();
    transform.SetLocalScale(transform.LocalScale() * (0.5f / largest));
}

void SprinkleObject::SetKinematic(bool kinematic) {
    if (Engine::Rigidbody* body = rigidbody.Get())
        body->SetIsKinematic(kinematic);
}

bool SprinkleObject::IsKinematic() const {
    const Engine::Rigidbody* body = rigidbody.Get();
    return !body || body->IsKinematic();
}

void SprinkleObject::Update() {
    Engine::Rigidbody* body = rigidbody.Get();
    if (!body || body->IsKinematic())
        return;
    if (Settled(*body)) {
        body->SetIsKinematic(true);
        return;
    }
    if (animationType == SprinkleAnimation::Simulate || outOfEdge)
        return;
    // Sideways the stored speed holds until the piece first goes too fast, so a piece that
    // never did falls straight down; upwards it never bounces faster than the limit.
    const Engine::Vector3 v = body->Velocity();
    if (std::abs(v.x) > maxSpeed || std::abs(v.z) > maxSpeed)
        velocity = ClampMagnitude(v, maxSpeed);
    velocity.y = std::min(v.y, maxSpeed);
    body->SetVelocity(velocity);
}

bool SprinkleObject::Settled(const Engine::Rigidbody& body) {
    // A small piece lying on others keeps turning a little long after it stopped; what counts
    // is how fast its farthest point moves, not the turn itself.
    const float fastestPoint =
        glm::length(body.Velocity()) + glm::length(body.AngularVelocity()) * reach;
    const bool still = body.IsSleeping() || fastestPoint < REST_SPEED;
    restTime = still ? restTime + Engine::Time::DeltaTime() : 0;
    return restTime >= REST_TIME;
}

void SprinkleObject::OnCollisionEnter(const Engine::Collision& collision) {
    const int otherLayer = LayerOf(collision);
    if (otherLayer == Layers::Background)
        onTable = true;
    if (IsKinematic())
        return;
    if (animationType == SprinkleAnimation::Simulate)
        Freeze(collision, otherLayer);
    else
        Land(otherLayer);
}

void SprinkleObject::Freeze(const Engine::Collision& collision, int otherLayer) {
    // Another physical piece is no floor: keep falling through it.
    if (otherLayer == Layers::Gameplay)
        return;
    SetKinematic(true);
    float lowest = std::numeric_limits<float>::infinity();
    for (const Engine::ContactPoint& contact : collision.contacts)
        lowest = std::min(lowest, contact.point.y);
    Engine::Transform& transform = GetTransform();
    if (std::isfinite(lowest)) {
        const Engine::Vector3 at = transform.Position();
        transform.SetPosition({at.x, lowest + radius, at.z});
    }
    transform.SetLocalRotation(rotation);
    animationType = SprinkleAnimation::None;
    if (otherLayer == Layers::CakeSurface)
        onSurface = true;
}

void SprinkleObject::Land(int otherLayer) {
    const Engine::Vector3 at = GetTransform().Position();
    d = at - cakePosition;
    const float away = glm::length(d);
    outSidePosition = away > 0 ? at + d / away * OUTSIDE_PROBE : at;
    if (otherLayer != Layers::CakeSurface) {
        outOfEdge = true;
        return;
    }
    onSurface = true;
    // The probe aims at its own point lowered by 5: down and away from the cake's centre at
    // the origin. Finding the table there means the piece lies at the rim.
    const auto hit =
        Engine::Physics::Raycast(outSidePosition, outSidePosition + Engine::Vector3(0, -5, 0),
                                 Engine::Physics::INFINITE_DISTANCE, layerMask);
    const Engine::SceneObject* below = hit ? hit->GetSceneObject() : nullptr;
    if (below && below->Layer() == Layers::Background) {
        outOfEdge = true;
        return;
    }
    outOfEdge = false;
    SetKinematic(true);
}

void SprinkleObject::Reflect(Engine::Reflector& r) {
    r.Field("meshRenderer", meshRenderer);
    r.Field("rigidbody", rigidbody);
    r.Field("objInBottle", objInBottle);
    r.Field("maxSpeed", maxSpeed);
    r.Field("layerMask", layerMask);
    // Copies made at run time keep what the template measured.
    r.Field("bottom", bottom);
}

}  // namespace Tavi
