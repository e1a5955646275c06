/*
 * Turns contact events into behaviour callbacks, one delivery for each side of a pair. Each
 * delivery first checks that its receiver still exists and is active, then lists the receiving
 * behaviours as Refs before calling any. Every Ref is resolved again right before its call,
 * because an earlier callback may have destroyed the behaviour.
 */
#include "engine/physics/ContactDelivery.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

std::vector<Ref<Behaviour>> ReceiversOf(const Collider& collider) {
    std::vector<Ref<Behaviour>> receivers;
    SceneObject& own = collider.GetSceneObject();
    for (Behaviour* b : own.GetComponents<Behaviour>())
        receivers.emplace_back(b);
    // When the body sits on the collider's own object its behaviours are already listed, and
    // adding them again would call them twice.
    if (Rigidbody* body = collider.AttachedRigidbody(); body && body->Owner() != &own) {
        for (Behaviour* b : body->GetSceneObject().GetComponents<Behaviour>())
            receivers.emplace_back(b);
    }
    return receivers;
}

bool StillTouchable(const Ref<Collider>& collider) {
    Collider* c = collider.Get();
    return c && c->GetSceneObject().ActiveInHierarchy();
}

void DeliverTrigger(const Ref<Collider>& receiver, const Ref<Collider>& other) {
    if (!StillTouchable(receiver))
        return;
    for (const Ref<Behaviour>& b : ReceiversOf(*receiver)) {
        // Resolved for each receiver, as the previous callback may have destroyed it; the
        // remaining receivers then get no call, since there is nothing to refer to.
        Collider* otherCollider = other.Get();
        if (!otherCollider)
            return;
        if (Behaviour* behaviour = b.Get())
            behaviour->OnTriggerEnter(*otherCollider);
    }
}

Collision CollisionSeenBy(const ContactEvent& e, bool fromA) {
    Collision c;
    const Ref<Collider>& other = fromA ? e.b : e.a;
    c.collider = other;
    c.rigidbody = fromA ? e.bodyB : e.bodyA;
    // The body's object takes precedence, so touching a child collider of a body reports the
    // object that holds the body.
    if (Rigidbody* body = c.rigidbody.Get())
        c.sceneObject = body->Owner();
    else if (Collider* collider = other.Get())
        c.sceneObject = collider->Owner();
    // Other minus own: with own velocity (1, 0, 0) and the other's (-2, 0, 0), the result is (-3,
    // 0, 0).
    c.relativeVelocity = fromA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    c.contacts = e.pointsOnA;
    // Points are stored as A sees them, so B's copy needs its normals and collider roles reversed;
    // separation is the same from both sides.
    if (!fromA) {
        for (ContactPoint& p : c.contacts) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    }
    return c;
}

void DeliverCollision(const ContactEvent& e, bool fromA) {
    const Ref<Collider>& receiver = fromA ? e.a : e.b;
    if (!StillTouchable(receiver))
        return;
    const Collision collision = CollisionSeenBy(e, fromA);
    for (const Ref<Behaviour>& b : ReceiversOf(*receiver)) {
        if (Behaviour* behaviour = b.Get())
            behaviour->OnCollisionEnter(collision);
    }
}

}  // namespace

void DeliverContacts(const std::vector<ContactEvent>& events) {
    // Triggers first, then collisions, each in the order the pairs were found.
    for (const ContactEvent& e : events) {
        if (e.trigger) {
            DeliverTrigger(e.a, e.b);
            DeliverTrigger(e.b, e.a);
        }
    }
    for (const ContactEvent& e : events) {
        if (!e.trigger) {
            DeliverCollision(e, true);
            DeliverCollision(e, false);
        }
    }
}

}  // namespace Engine
