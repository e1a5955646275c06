#pragma once
// Which pairs of colliders started touching in the last step (private to engine/physics).
// A pair counts while any of its contact points is closer than the contact offset; it is
// new when it did not count after the step before.

#include <btBulletDynamicsCommon.h>

#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint.h"

namespace Engine {

class Collider;
class DynamicsWorld;
class Rigidbody;
struct ColliderRecord;

/// A pair that started touching during the last step.
struct ContactEvent {
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    Vector3 velocityA{0};
    Vector3 velocityB{0};
    std::vector<ContactPoint> pointsOnA;  // seen from A: normals point towards A
};

class ContactTracker {
public:
    /// Points further apart than this are near, not touching.
    static constexpr float CONTACT_OFFSET = 0.01f;

    /// The pairs that started touching, in the order Bullet keeps its manifolds.
    std::vector<ContactEvent> Collect(const DynamicsWorld& world,
                                      const btCollisionDispatcher& dispatcher);

private:
    struct PairKey {
        ObjectId a;
        ObjectId b;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const noexcept {
            return std::hash<ObjectId>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    static PairKey KeyOf(const ColliderRecord& a, const ColliderRecord& b);

    std::unordered_set<PairKey, PairKeyHash> previous_;
    std::unordered_set<PairKey, PairKeyHash> current_;
};

}  // namespace Engine
