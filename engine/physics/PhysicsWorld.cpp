#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/Resources.h"

namespace Engine {
namespace {

/// Points further apart than this are near, not touching.
constexpr float CONTACT_OFFSET = 0.01f;
constexpr float LINEAR_SLEEP_THRESHOLD = 0.05f;
constexpr float ANGULAR_SLEEP_THRESHOLD = 0.05f;
constexpr float MIN_MASS = 1e-4f;
/// Rays of unlimited length end this far beyond the bounds of everything simulated.
constexpr float RAY_BOUNDS_MARGIN = 1.0f;

// Bullet calls this for contacts with mesh colliders. The mesh is always the manifold's second
// object.
bool SmoothMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* convex, int, int,
                       const btCollisionObjectWrapper* mesh, int meshPart, int meshTriangle) {
    if (mesh->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, mesh, convex, meshPart, meshTriangle);
    return false;
}

struct PhysicsState {
    std::unique_ptr<PhysicsWorld> physics;
};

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

/// The collider behind one side of a contact or ray hit. Parts of a compound are told apart
/// by their child index; a mesh inside a compound reports a triangle instead (part >= 0).
ColliderRecord* ColliderAt(const btCollisionObject* object, int part, int index) {
    if (ColliderRecord* own = ColliderRecordOf(object))
        return own;
    BodyRecord* body = BodyRecordOf(object);
    if (!body || body->parts.empty())
        return nullptr;
    if (body->compound && part < 0 && index >= 0 &&
        static_cast<std::size_t>(index) < body->parts.size())
        return body->parts[index];
    if (body->compound) {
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

bool IsFinite(const btTransform& pose) {
    const btQuaternion q = pose.getRotation();
    return IsFinite(FromBullet(pose.getOrigin())) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
           std::isfinite(q.z()) && std::isfinite(q.w());
}

// Poses and scales that are not numbers become neutral ones, so Bullet never sees them.
btTransform PoseOf(const Transform& t) {
    const btTransform pose(ToBullet(t.Rotation()), ToBullet(t.Position()));
    return IsFinite(pose) ? pose : btTransform::getIdentity();
}

btTransform ColliderPose(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    const btTransform pose(ToBullet(t.Rotation()),
                           ToBullet(t.TransformPoint(collider.ShapeCenter())));
    return IsFinite(pose) ? pose : btTransform::getIdentity();
}

Vector3 AbsoluteScale(const Transform& t) {
    const Vector3 scale = glm::abs(t.LossyScale());
    return IsFinite(scale) ? scale : Vector3(1);
}

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().fuzzyZero() &&
           t.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f;
}

/// A transform that is not a number anywhere would poison the whole simulation.
bool PlacedSanely(const Transform& t) {
    const Quaternion q = t.Rotation();
    if (IsFinite(t.Position()) && IsFinite(t.LossyScale()) && std::isfinite(q.w) &&
        IsFinite(Vector3(q.x, q.y, q.z)))
        return true;
    Log::Warning("Physics: '" + t.Name() +
                 "' has a position, rotation or scale that is not a "
                 "finite number; its collider stays where it was");
    return false;
}

/// Unity-style drag (v /= 1 + drag dt each step) as Bullet's damping ((1 - d)^dt).
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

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

PairKey KeyOf(const ColliderRecord& a, const ColliderRecord& b) {
    return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
}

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

}  // namespace

// ---------------------------------------------------------------- Bullet world

namespace {

/// Bullet's world, letting us tell the contacts it made up for fast bodies (predictive ones,
/// placed at the body's centre) from the ones it found.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    std::unordered_set<const btPersistentManifold*> PredictiveManifolds() const {
        std::unordered_set<const btPersistentManifold*> found;
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            found.insert(m_predictiveManifolds[i]);
        return found;
    }
};

}  // namespace

struct PhysicsSimulation : btOverlapFilterCallback {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    LayerCollisionMatrix matrix;
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_set<PairKey, PairKeyHash> previousPairs;
    std::unordered_set<PairKey, PairKeyHash> currentPairs;
    std::size_t interpolatedBodies = 0;
    float fixedDelta = 0.02f;

    PhysicsSimulation() {
        gContactAddedCallback = &SmoothMeshContact;  // the same for every world
        dynamics.setGravity(gravity);
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.getPairCache()->setOverlapFilterCallback(this);
    }

    ~PhysicsSimulation() override {
        for (auto& body : bodies)
            RemoveFromWorld(*body);
        for (auto& collider : colliders)
            RemoveFromWorld(*collider);
    }

    // Pairs form only between objects that can interact: at least one of them belongs to a
    // body, not the same body, on layers that collide.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const BodyRecord* bodyA = BodyRecordOf(a);
        const BodyRecord* bodyB = BodyRecordOf(b);
        if ((!bodyA && !bodyB) || bodyA == bodyB)
            return false;
        return matrix.Collides(LayerOf(a), LayerOf(b));
    }

    // ------------------------------------------------------------ membership

    void AddToWorld(ColliderRecord& c) {
        if (c.inWorld || !c.object)
            return;
        dynamics.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
        c.inWorld = true;
    }

    void RemoveFromWorld(ColliderRecord& c) {
        if (!c.inWorld)
            return;
        dynamics.removeCollisionObject(c.object.get());
        c.inWorld = false;
    }

    void AddToWorld(BodyRecord& b) {
        if (b.inWorld || !b.body)
            return;
        dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
        ApplyGravity(b);
        b.inWorld = true;
    }

    void RemoveFromWorld(BodyRecord& b) {
        if (!b.inWorld)
            return;
        dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // Pairs are filtered by layer when they form; taking an object out and back in re-filters
    // its pairs.
    template <class Record>
    void Refilter(Record& r) {
        if (!r.inWorld)
            return;
        RemoveFromWorld(r);
        AddToWorld(r);
    }

    // ------------------------------------------------------------ attachment

    static BodyRecord* BodyFor(const Collider& collider) {
        for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
            for (Rigidbody* rb : t->GetSceneObject().GetComponents<Rigidbody>()) {
                if (rb->record_)
                    return rb->record_;
            }
        }
        return nullptr;
    }

    void Attach(ColliderRecord& c, BodyRecord* body) {
        c.body = body;
        c.partOfBody = body && !c.collider->IsTrigger();
        if (c.partOfBody) {
            body->colliders.push_back(&c);
            body->dirty = true;
        }
        c.dirty = true;
    }

    void Detach(ColliderRecord& c) {
        if (c.partOfBody) {
            BodyRecord& body = *c.body;
            std::erase(body.colliders, &c);
            if (c.shape)
                body.retiredShapes.push_back(std::move(c.shape));
            body.dirty = true;
        } else {
            RemoveFromWorld(c);
            c.object.reset();
            c.shape.reset();
        }
        c.body = nullptr;
        c.partOfBody = false;
        c.dirty = true;
    }

    void Reattach(ColliderRecord& c) {
        BodyRecord* body = BodyFor(*c.collider);
        Detach(c);
        Attach(c, body);
    }

    // ------------------------------------------------------------ building

    void BuildStandalone(ColliderRecord& c) {
        RemoveFromWorld(c);
        c.object.reset();
        const Collider& collider = *c.collider;
        const Transform& t = collider.GetTransform();
        c.scale = AbsoluteScale(t);
        c.transformVersion = t.Version();
        c.layer = collider.GetSceneObject().Layer();
        c.shape = collider.CreateShape(c.scale, false);
        c.concave = c.shape && c.shape->shape->isConcave();
        c.dirty = false;
        if (!c.shape)
            return;
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape->shape.get());
        c.object->setWorldTransform(ColliderPose(collider));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (collider.IsTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c.concave)
            flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        c.object->setCollisionFlags(flags);
        c.object->setUserIndex(static_cast<int>(PhysicsObjectKind::Collider));
        c.object->setUserPointer(&c);
        // Static colliders rest; a trigger that follows a body keeps looking for overlaps.
        c.object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        AddToWorld(c);
    }

    void BuildBody(BodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        const Transform& t = rb.GetTransform();
        const btTransform pose = PoseOf(t);
        const btTransform inverse = pose.inverse();
        const bool dynamic = !rb.IsKinematic();

        // Carry the motion of a dynamic body over a rebuild.
        btVector3 velocity(0, 0, 0);
        btVector3 angular(0, 0, 0);
        if (b.pendingVelocity) {
            velocity = ToBullet(rb.velocity_);
            angular = ToBullet(rb.angularVelocity_);
        } else if (b.body && !b.kinematic) {
            velocity = b.body->getLinearVelocity();
            angular = b.body->getAngularVelocity();
        }
        RemoveFromWorld(b);

        std::vector<std::unique_ptr<ColliderShape>> oldShapes;
        std::vector<btTransform> locals;
        b.parts.clear();
        for (ColliderRecord* c : b.colliders) {
            const Collider& collider = *c->collider;
            const Transform& ct = collider.GetTransform();
            c->scale = AbsoluteScale(ct);
            c->transformVersion = ct.Version();
            c->layer = collider.GetSceneObject().Layer();
            if (c->shape)
                oldShapes.push_back(std::move(c->shape));
            c->shape = collider.CreateShape(c->scale, dynamic);
            c->dirty = false;
            if (!c->shape)
                continue;  // nothing to collide with (an empty mesh)
            c->concave = c->shape->shape->isConcave();
            locals.push_back(inverse * ColliderPose(collider));
            b.parts.push_back(c);
        }

        // One centred collider is the body's shape itself; Bullet sweeps only such bodies
        // against fast tunnelling, and contacts skip the compound's indirection.
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = nullptr;
        if (b.parts.size() == 1 && IsIdentity(locals.front())) {
            shape = b.parts.front()->shape->shape.get();
        } else {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
            for (std::size_t i = 0; i < b.parts.size(); ++i)
                compound->addChildShape(locals[i], b.parts[i]->shape->shape.get());
            shape = compound.get();
        }

        btVector3 inertia(0, 0, 0);
        const float mass = dynamic ? std::max(rb.Mass(), MIN_MASS) : 0.0f;
        if (dynamic && !b.parts.empty())
            shape->calculateLocalInertia(mass, inertia);

        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_linearSleepingThreshold = LINEAR_SLEEP_THRESHOLD;
        info.m_angularSleepingThreshold = ANGULAR_SLEEP_THRESHOLD;
        auto body = std::make_unique<btRigidBody>(info);
        body->setUserIndex(static_cast<int>(PhysicsObjectKind::Body));
        body->setUserPointer(&b);
        body->setInterpolationWorldTransform(pose);

        b.body = std::move(body);
        b.compound = std::move(compound);
        b.shape = shape;
        b.retiredShapes.clear();
        oldShapes.clear();
        b.kinematic = !dynamic;
        b.layer = rb.GetSceneObject().Layer();
        b.writtenVersion = t.Version();
        b.previousPose = b.currentPose = pose;
        b.dirty = false;
        ApplyProperties(b);
        if (dynamic) {
            b.body->setLinearVelocity(velocity);
            b.body->setAngularVelocity(rb.FreezeRotation() ? btVector3(0, 0, 0) : angular);
        }
        b.pendingVelocity = false;
        AddToWorld(b);
        UpdateContinuousCollision(b);
    }

    void ApplyProperties(BodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            // A zero mass marks the body static; kinematic replaces that flag.
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.setCollisionFlags(
                (body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            const float mass = std::max(rb.Mass(), MIN_MASS);
            btVector3 inertia(0, 0, 0);
            if (!b.parts.empty())
                b.shape->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
        }
        body.setDamping(DampingFor(rb.Drag(), fixedDelta),
                        DampingFor(rb.AngularDrag(), fixedDelta));
        body.setAngularFactor(rb.FreezeRotation() ? 0.0f : 1.0f);
        if (rb.FreezeRotation())
            body.setAngularVelocity(btVector3(0, 0, 0));
        ApplyGravity(b);
    }

    void ApplyGravity(BodyRecord& b) {
        btRigidBody& body = *b.body;
        if (b.kinematic)
            return;
        if (b.rigidbody->UseGravity()) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(gravity);
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    // Small fast bodies would pass through thin meshes in one step without it.
    void UpdateContinuousCollision(BodyRecord& b) {
        if (b.kinematic || b.parts.empty()) {
            b.body->setCcdMotionThreshold(0.0f);
            return;
        }
        btVector3 min;
        btVector3 max;
        b.shape->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 half = (max - min) * 0.5f;
        const float radius = std::min({half.x(), half.y(), half.z()});
        b.body->setCcdMotionThreshold(radius);
        b.body->setCcdSweptSphereRadius(radius * 0.9f);
    }

    // ------------------------------------------------------------ syncing

    void RebuildDirty() {
        for (auto& b : bodies) {
            if (b->dirty)
                BuildBody(*b);
        }
        for (auto& c : colliders) {
            if (c->dirty && !c->partOfBody)
                BuildStandalone(*c);
        }
    }

    void SyncStandalone(ColliderRecord& c) {
        const Collider& collider = *c.collider;
        const Transform& t = collider.GetTransform();
        if (collider.GetSceneObject().Layer() != c.layer) {
            c.layer = collider.GetSceneObject().Layer();
            Refilter(c);
        }
        if (t.Version() == c.transformVersion || !c.object)
            return;
        c.transformVersion = t.Version();
        if (!PlacedSanely(t))
            return;
        if (AbsoluteScale(t) != c.scale) {
            BuildStandalone(c);
            return;
        }
        c.object->setWorldTransform(ColliderPose(collider));
        if (c.inWorld)
            dynamics.updateSingleAabb(c.object.get());
    }

    bool ColliderPlacementChanged(const BodyRecord& b, const btTransform& inverse) const {
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            const ColliderRecord& c = *b.parts[i];
            const Transform& t = c.collider->GetTransform();
            if (AbsoluteScale(t) != c.scale)
                return true;
            const btTransform local = inverse * ColliderPose(*c.collider);
            const btTransform& was = b.compound ? b.compound->getChildTransform(static_cast<int>(i))
                                                : btTransform::getIdentity();
            if (!(local.getOrigin() - was.getOrigin()).fuzzyZero() ||
                local.getRotation().angleShortestPath(was.getRotation()) > 1e-4f)
                return true;
        }
        return false;
    }

    void SyncBody(BodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        const Transform& t = rb.GetTransform();
        if (rb.GetSceneObject().Layer() != b.layer) {
            b.layer = rb.GetSceneObject().Layer();
            Refilter(b);
        }
        if (t.Version() == b.writtenVersion)
            return;
        // Moved by game code or by a parent.
        if (!PlacedSanely(t)) {
            b.writtenVersion = t.Version();
            return;
        }
        const btTransform pose = PoseOf(t);
        if (ColliderPlacementChanged(b, pose.inverse())) {
            BuildBody(b);
            return;
        }
        b.writtenVersion = t.Version();
        b.body->setWorldTransform(pose);
        if (!b.kinematic) {
            b.body->setInterpolationWorldTransform(pose);
            b.previousPose = b.currentPose = pose;
        }
        // A kinematic body keeps its last pose as the interpolation pose, so Bullet turns the
        // move into a velocity that pushes dynamic bodies along.
        b.body->activate(true);
        if (b.inWorld)
            dynamics.updateSingleAabb(b.body.get());
    }

    void SyncToSimulation() {
        RebuildDirty();
        for (auto& b : bodies)
            SyncBody(*b);
        for (auto& c : colliders) {
            if (!c->partOfBody)
                SyncStandalone(*c);
        }
    }

    void RecordBeforeStep() {
        for (auto& b : bodies)
            b->velocityBeforeStep = b->body->getLinearVelocity();
    }

    static void Show(BodyRecord& b, const btTransform& pose) {
        Transform& t = b.rigidbody->GetTransform();
        t.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        b.writtenVersion = t.Version();
    }

    static btTransform Blend(const btTransform& from, const btTransform& to, float alpha) {
        return btTransform(from.getRotation().slerp(to.getRotation(), alpha),
                           from.getOrigin().lerp(to.getOrigin(), alpha));
    }

    void WriteBack(bool lastStepOfFrame, float alpha) {
        for (auto& b : bodies) {
            if (b->kinematic || !b->inWorld)
                continue;
            const bool interpolated =
                b->rigidbody->Interpolation() == RigidbodyInterpolation::Interpolate;
            if (!b->body->isActive()) {
                b->previousPose = b->currentPose;
                continue;
            }
            b->previousPose = b->currentPose;
            b->currentPose = b->body->getWorldTransform();
            if (interpolated && lastStepOfFrame)
                Show(*b, Blend(b->previousPose, b->currentPose, alpha));
            else
                Show(*b, b->currentPose);
        }
    }

    void ShowInterpolated(float alpha) {
        for (auto& b : bodies) {
            if (!b->kinematic && b->inWorld &&
                b->rigidbody->Interpolation() == RigidbodyInterpolation::Interpolate)
                Show(*b, Blend(b->previousPose, b->currentPose, alpha));
        }
    }

    // ------------------------------------------------------------ contacts

    static bool IsDynamic(const BodyRecord* b) { return b && !b->kinematic; }

    /// Whether a touching pair reports anything: triggers always (the pair exists only when
    /// a body is involved), solid colliders when at least one side is a dynamic body.
    static bool Reports(const ColliderRecord& a, const ColliderRecord& b) {
        if (a.collider->IsTrigger() || b.collider->IsTrigger())
            return true;
        return IsDynamic(a.body) || IsDynamic(b.body);
    }

    static ContactEvent EventFor(ColliderRecord& a, ColliderRecord& b) {
        ContactEvent e;
        e.trigger = a.collider->IsTrigger() || b.collider->IsTrigger();
        e.a = a.collider;
        e.b = b.collider;
        if (a.body) {
            e.bodyA = a.body->rigidbody;
            e.velocityA = FromBullet(a.body->velocityBeforeStep);
        }
        if (b.body) {
            e.bodyB = b.body->rigidbody;
            e.velocityB = FromBullet(b.body->velocityBeforeStep);
        }
        return e;
    }

    std::vector<ContactEvent> CollectNewContacts() {
        std::vector<ContactEvent> events;
        std::unordered_map<PairKey, std::size_t, PairKeyHash> newPairs;
        currentPairs.clear();
        const auto predictive = dynamics.PredictiveManifolds();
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

                if (point.getDistance() > CONTACT_OFFSET)
                    continue;
                ColliderRecord* a = ColliderAt(objectA, point.m_partId0, point.m_index0);
                ColliderRecord* b = ColliderAt(objectB, point.m_partId1, point.m_index1);
                if (!a || !b || !Reports(*a, *b))
                    continue;
                const PairKey key = KeyOf(*a, *b);
                const bool firstPointOfPair = currentPairs.insert(key).second;
                if (previousPairs.contains(key))
                    continue;
                if (firstPointOfPair) {
                    newPairs.emplace(key, events.size());
                    events.push_back(EventFor(*a, *b));
                }
                ContactEvent& e = events[newPairs.at(key)];
                const bool flipped = e.a.Unchecked() != a->collider;
                ContactPoint contact;
                contact.point =
                    FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                contact.normal =
                    FromBullet(flipped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
                contact.separation = point.getDistance();
                contact.thisCollider = e.a;
                contact.otherCollider = e.b;
                e.pointsOnA.push_back(contact);
            }
        }
        std::swap(previousPairs, currentPairs);
        return events;
    }
};

// ---------------------------------------------------------------- delivery

namespace {

std::vector<Ref<Behaviour>> ReceiversOf(const Collider& collider) {
    std::vector<Ref<Behaviour>> receivers;
    SceneObject& own = collider.GetSceneObject();
    for (Behaviour* b : own.GetComponents<Behaviour>())
        receivers.emplace_back(b);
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
    if (Rigidbody* body = c.rigidbody.Get())
        c.sceneObject = body->Owner();
    else if (Collider* collider = other.Get())
        c.sceneObject = collider->Owner();
    c.relativeVelocity = fromA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    c.contacts = e.pointsOnA;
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

void Deliver(const std::vector<ContactEvent>& events) {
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

}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), sim_(std::make_unique<PhysicsSimulation>()) {
    if (const auto settings = Resources::FindFile(PROJECT_SETTINGS, {"json"}))
        ApplySettings(PhysicsSettings::LoadFile(settings->file));
    stepHook_ = world_.AddPhaseHook(FramePhase::FixedStep, [this] { Step(); });
    // Late in the input phase the frame's time is known; frames without a fixed step still
    // move interpolated bodies.
    frameHook_ = world_.AddPhaseHook(
        FramePhase::Input, [this] { ShowInterpolatedPoses(); }, 1000);
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemovePhaseHook(stepHook_);
    world_.RemovePhaseHook(frameHook_);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    auto& state = world.StateOf<PhysicsState>();
    if (!state.physics)
        state.physics = std::make_unique<PhysicsWorld>(world);
    return *state.physics;
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBullet(sim_->gravity);
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("Physics gravity must be finite; keeping the current one");
        return;
    }
    sim_->gravity = ToBullet(gravity);
    sim_->dynamics.setGravity(sim_->gravity);
    for (auto& b : sim_->bodies) {
        if (b->body && !b->kinematic) {
            sim_->ApplyGravity(*b);
            b->body->activate(true);
        }
    }
}

const LayerCollisionMatrix& PhysicsWorld::LayerCollisions() const {
    return sim_->matrix;
}

void PhysicsWorld::SetLayerCollisions(const LayerCollisionMatrix& matrix) {
    if (matrix == sim_->matrix)
        return;
    sim_->matrix = matrix;
    for (auto& b : sim_->bodies)
        sim_->Refilter(*b);
    for (auto& c : sim_->colliders)
        sim_->Refilter(*c);
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    SetGravity(settings.gravity);
    SetLayerCollisions(settings.layerCollisions);
}

std::size_t PhysicsWorld::BodyCount() const {
    return sim_->bodies.size();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return sim_->colliders.size();
}

void PhysicsWorld::Step() {
    const FrameClock& clock = world_.Clock();
    sim_->fixedDelta = clock.fixedDeltaTime;
    sim_->SyncToSimulation();
    sim_->RecordBeforeStep();
    sim_->dynamics.stepSimulation(clock.fixedDeltaTime, 0, clock.fixedDeltaTime);
    const bool last = clock.fixedTime + clock.fixedDeltaTime > clock.time + 1e-9;
    const auto alpha = static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime);
    sim_->WriteBack(last, std::clamp(alpha, 0.0f, 1.0f));
    Deliver(sim_->CollectNewContacts());
}

void PhysicsWorld::ShowInterpolatedPoses() {
    if (sim_->interpolatedBodies == 0)
        return;
    const FrameClock& clock = world_.Clock();
    if (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-9)
        return;  // a fixed step follows this frame and shows the poses itself
    const auto alpha = static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime);
    sim_->ShowInterpolated(std::clamp(alpha, 0.0f, 1.0f));
}

// ---------------------------------------------------------------- ray casts

namespace {

/// Distance along a unit ray at which it leaves the box, or a negative value if it misses.
float ExitDistance(const btVector3& origin, const btVector3& direction, const btVector3& min,
                   const btVector3& max) {
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < min[axis] || o > max[axis])
                return -1.0f;
            continue;
        }
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit)
            return -1.0f;
    }
    return exit;
}

struct NearestRayHit : btCollisionWorld::RayResultCallback {
    std::uint32_t layerMask = ~0u;
    bool hitTriggers = true;
    ColliderRecord* collider = nullptr;
    btVector3 normal{0, 1, 0};

    bool Accepts(const ColliderRecord& c) const {
        const int layer = c.collider->GetSceneObject().Layer();
        if (!LayerCollisionMatrix::IsValidLayer(layer) || !((layerMask >> layer) & 1u))
            return false;
        return hitTriggers || !c.collider->IsTrigger();
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderRecord* own = ColliderRecordOf(object))
            return Accepts(*own);
        const BodyRecord* body = BodyRecordOf(object);
        if (!body)
            return false;
        return std::any_of(body->parts.begin(), body->parts.end(),
                           [this](const ColliderRecord* c) { return Accepts(*c); });
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const auto* shapeInfo = result.m_localShapeInfo;
        ColliderRecord* hit =
            ColliderAt(result.m_collisionObject, shapeInfo ? shapeInfo->m_shapePart : -1,
                       shapeInfo ? shapeInfo->m_triangleIndex : -1);
        if (!hit || !Accepts(*hit) || result.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = hit;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                std::uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
    const float length = glm::length(ray.direction);
    if (!IsFinite(ray.origin) || !std::isfinite(length) || length < 1e-12f || !(maxDistance > 0.0f))
        return std::nullopt;
    sim_->SyncToSimulation();
    if (sim_->bodies.empty() && sim_->colliders.empty())
        return std::nullopt;

    const btVector3 origin = ToBullet(ray.origin);
    const btVector3 direction = ToBullet(ray.direction / length);
    btVector3 min;
    btVector3 max;
    sim_->broadphase.getBroadphaseAabb(min, max);
    const btVector3 margin(RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN);
    const float exit = ExitDistance(origin, direction, min - margin, max + margin);
    if (exit < 0.0f)
        return std::nullopt;
    const float reach = std::min(maxDistance, exit);

    NearestRayHit callback;
    callback.layerMask = layerMask;
    callback.hitTriggers = triggers == QueryTriggerInteraction::Collide;
    if (!queriesHitBackfaces_)
        callback.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    const btVector3 to = origin + direction * reach;
    sim_->dynamics.rayTest(origin, to, callback);
    if (!callback.collider)
        return std::nullopt;

    RaycastHit hit;
    hit.distance = reach * callback.m_closestHitFraction;
    hit.point = ray.origin + (ray.direction / length) * hit.distance;
    hit.normal = FromBullet(callback.normal.normalized());
    Collider* collider = callback.collider->collider;
    hit.collider = collider;
    if (callback.collider->body)
        hit.rigidbody = callback.collider->body->rigidbody;
    hit.sceneObject = collider->Owner();
    return hit;
}

// ---------------------------------------------------------------- components

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.record_)
        return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->id = collider.InstanceId();
    record->index = sim_->colliders.size();
    collider.record_ = record.get();
    sim_->Attach(*record, PhysicsSimulation::BodyFor(collider));
    sim_->colliders.push_back(std::move(record));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record)
        return;
    sim_->Detach(*record);
    collider.record_ = nullptr;
    auto& list = sim_->colliders;
    const std::size_t index = record->index;
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider.record_)
        sim_->Reattach(*collider.record_);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.record_)
        return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &rigidbody;
    record->id = rigidbody.InstanceId();
    record->index = sim_->bodies.size();
    record->pendingVelocity = true;
    rigidbody.record_ = record.get();
    record->interpolated = rigidbody.Interpolation() == RigidbodyInterpolation::Interpolate;
    if (record->interpolated)
        ++sim_->interpolatedBodies;
    sim_->bodies.push_back(std::move(record));
    // Colliders below that were static (or followed an outer body) now move with this one.
    for (Collider* collider : rigidbody.GetComponentsInChildren<Collider>()) {
        if (collider->record_ && PhysicsSimulation::BodyFor(*collider) != collider->record_->body)
            sim_->Reattach(*collider->record_);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.record_;
    if (!record)
        return;
    // Keep what the body was doing for when it comes back.
    if (record->body && !record->pendingVelocity) {
        rigidbody.velocity_ = FromBullet(record->body->getLinearVelocity());
        rigidbody.angularVelocity_ = FromBullet(record->body->getAngularVelocity());
    }
    sim_->RemoveFromWorld(*record);
    rigidbody.record_ = nullptr;
    if (record->interpolated)
        --sim_->interpolatedBodies;
    for (auto& c : sim_->colliders) {
        if (c->body == record)
            sim_->Reattach(*c);
    }
    auto& list = sim_->bodies;
    const std::size_t index = record->index;
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.record_;
    if (!record)
        return;
    const bool interpolated = rigidbody.Interpolation() == RigidbodyInterpolation::Interpolate;
    if (interpolated != record->interpolated) {
        record->interpolated = interpolated;
        interpolated ? ++sim_->interpolatedBodies : --sim_->interpolatedBodies;
    }
    if (record->kinematic != rigidbody.IsKinematic()) {
        record->dirty = true;  // shapes and mass change with it
        return;
    }
    if (record->body && !record->dirty) {
        sim_->ApplyProperties(*record);
        sim_->UpdateContinuousCollision(*record);
        record->body->activate(true);
    }
}

Rigidbody* PhysicsWorld::AttachedBodyOf(const ColliderRecord& record) {
    return record.body ? record.body->rigidbody : nullptr;
}

}  // namespace Engine
