/*
 * Turns Bullet's contact manifolds into events for pairs that have just begun to touch. Collect
 * maps each touching point to two collider records and notes the pair in current_; a pair missing
 * from previous_ gets one event that gathers all its points. The sets are swapped at the end, so
 * Collect has to run once after each step, or pairs would be compared with contacts from an older
 * one.
 */
#include "engine/physics/ContactTracker.h"

#include <unordered_map>

#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

bool IsDynamic(const BodyRecord* b) {
    return b && !b->kinematic;
}

/// Whether a touching pair reports anything: triggers always (the pair exists only when
/// a body is involved), solid colliders when at least one side is a dynamic body.
bool Reports(const ColliderRecord& a, const ColliderRecord& b) {
    if (a.collider->IsTrigger() || b.collider->IsTrigger())
        return true;
    return IsDynamic(a.body) || IsDynamic(b.body);
}

ContactEvent EventFor(ColliderRecord& a, ColliderRecord& b) {
    ContactEvent e;
    e.trigger = a.collider->IsTrigger() || b.collider->IsTrigger();
    e.a = a.collider;
    e.b = b.collider;
    if (a.body) {
        // Without a body, the Ref stays empty and the velocity zero. The velocity saved before the
        // step is used because the solver may have changed the current one.
        e.bodyA = a.body->rigidbody;
        e.velocityA = FromBullet(a.body->velocityBeforeStep);
    }
    if (b.body) {
        e.bodyB = b.body->rigidbody;
        e.velocityB = FromBullet(b.body->velocityBeforeStep);
    }
    return e;
}

}  // namespace

ContactTracker::PairKey ContactTracker::KeyOf(const ColliderRecord& a, const ColliderRecord& b) {
    // Ordering by id makes the key independent of which side Bullet lists first: ids 7 and 3 give
    // {3, 7} either way.
    return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
}

std::vector<ContactEvent> ContactTracker::Collect(const DynamicsWorld& world,
                                                  const btCollisionDispatcher& dispatcher) {
    std::vector<ContactEvent> events;
    // Maps a new pair to its index in events; an index stays valid when push_back reallocates the
    // vector, a pointer would not.
    std::unordered_map<PairKey, std::size_t, PairKeyHash> newPairs;
    current_.clear();
    const auto predictive = world.PredictiveManifolds();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        // Points are where the narrow phase found them, before this step moved the bodies.
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (predictive.contains(manifold))
            continue;
        const btCollisionObject* objectA = manifold->getBody0();
        const btCollisionObject* objectB = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);

            // Bullet also keeps points that are still apart: a distance of 0.02 is skipped, while
            // 0.005 or an overlap of -0.003 counts.
            if (point.getDistance() > CONTACT_OFFSET)
                continue;
            ColliderRecord* a = ColliderAt(objectA, point.m_partId0, point.m_index0);
            ColliderRecord* b = ColliderAt(objectB, point.m_partId1, point.m_index1);
            if (!a || !b || !Reports(*a, *b))
                continue;
            const PairKey key = KeyOf(*a, *b);
            // Inserted before the check against previous_, so that a lasting pair is remembered
            // for the next step and not reported again.
            const bool firstPointOfPair = current_.insert(key).second;
            if (previous_.contains(key))
                continue;
            if (firstPointOfPair) {
                newPairs.emplace(key, events.size());
                events.push_back(EventFor(*a, *b));
            }
            ContactEvent& e = events[newPairs.at(key)];
            // A point may list the pair in the opposite order to the one that created the event,
            // so its normal is turned to match the event's A.
            const bool flipped = e.a.Unchecked() != a->collider;
            ContactPoint contact;
            contact.point =
                FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from B towards A, which is already the direction pointsOnA
            // needs.
            contact.normal = FromBullet(flipped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
            contact.separation = point.getDistance();
            contact.thisCollider = e.a;
            contact.otherCollider = e.b;
            e.pointsOnA.push_back(contact);
        }
    }
    // The old set left in current_ is cleared when the next call starts.
    std::swap(previous_, current_);
    return events;
}

}  // namespace Engine
