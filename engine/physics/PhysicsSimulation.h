#pragma once
// Bullet's side of one PhysicsWorld (private to engine/physics): the records of every
// simulated collider and body, how they are built into Bullet objects, and how transforms and
// simulated poses are exchanged around each step.
//
// Structure changes (a collider or body added, removed or reshaped) only mark records dirty;
// they are rebuilt together before the next step or query. Pairs form only between objects
// that can interact: at least one of them belongs to a body, not the same body, on layers that
// collide.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsRecords.h"

namespace Engine {

class Collider;

/// Bullet's pools of contact manifolds and pair algorithms, an eighth of the default ones that
/// take 4 MB from the start. Beyond a pool Bullet takes its blocks from the heap, so a busier
/// scene still simulates the same.
btDefaultCollisionConstructionInfo PooledCollisionInfo();

struct PhysicsSimulation : btOverlapFilterCallback {
    btDefaultCollisionConfiguration configuration{PooledCollisionInfo()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    LayerCollisionMatrix matrix;
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    ContactTracker contacts;
    std::size_t interpolatedBodies = 0;
    float fixedDelta = 0.02f;

    PhysicsSimulation();
    ~PhysicsSimulation() override;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

    // Membership of the Bullet world.
    void AddToWorld(ColliderRecord& c);
    void RemoveFromWorld(ColliderRecord& c);
    void AddToWorld(BodyRecord& b);
    void RemoveFromWorld(BodyRecord& b);
    /// Pairs are filtered by layer when they form; taking an object out and back in
    /// re-filters its pairs.
    template <class Record>
    void Refilter(Record& r) {
        if (!r.inWorld)
            return;
        RemoveFromWorld(r);
        AddToWorld(r);
    }

    // Which body a collider moves with.
    /// The nearest enabled body on the collider's object or above it.
    static BodyRecord* BodyFor(const Collider& collider);
    void Attach(ColliderRecord& c, BodyRecord* body);
    void Detach(ColliderRecord& c);
    void Reattach(ColliderRecord& c);

    // Building Bullet objects.
    void RebuildDirty();
    void BuildStandalone(ColliderRecord& c);
    void BuildBody(BodyRecord& b);
    void ApplyProperties(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);
    /// Small fast bodies would pass through thin meshes in one step without it.
    void UpdateContinuousCollision(BodyRecord& b);

    // Before a step: moved transforms into Bullet.
    void SyncToSimulation();
    void SyncStandalone(ColliderRecord& c);
    void SyncBody(BodyRecord& b);
    bool ColliderPlacementChanged(const BodyRecord& b, const btTransform& inverse) const;
    void RecordBeforeStep();

    // After a step: simulated poses back to the transforms.
    void WriteBack(bool lastStepOfFrame, float alpha);
    void ShowInterpolated(float alpha);
    static void Show(BodyRecord& b, const btTransform& pose);
    static btTransform Blend(const btTransform& from, const btTransform& to, float alpha);

private:
    struct Motion {
        btVector3 linear{0, 0, 0};
        btVector3 angular{0, 0, 0};
    };
    static Motion CarriedMotion(const BodyRecord& b);
    static std::vector<btTransform> BuildParts(
        BodyRecord& b, const btTransform& inverse, bool dynamic,
        std::vector<std::unique_ptr<ColliderShape>>& oldShapes);
    static btCollisionShape* BodyShape(const BodyRecord& b, const std::vector<btTransform>& locals,
                                       std::unique_ptr<btCompoundShape>& compound);
};

}  // namespace Engine
