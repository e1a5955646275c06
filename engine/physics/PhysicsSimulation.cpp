/*
 * Turns collider and body records into Bullet objects and trades poses with the scene's transforms
 * around each step. Attach and Detach mark records dirty and leave the building to
 * SyncToSimulation, which rebuilds first and then pushes in transforms whose version has changed.
 * RecordBeforeStep relies on the bodies this built, and WriteBack copies simulated poses out after
 * the step. Comparing stored transform versions tells a move by game code from the simulation's
 * own output. Bullet objects point back at their records, so a record must keep its address while
 * its object exists.
 */
#include "engine/physics/PhysicsSimulation.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

// Bullet lets a body fall asleep once its linear and angular speeds have both stayed below these
// limits for a while.
constexpr float LINEAR_SLEEP_THRESHOLD = 0.05f;
constexpr float ANGULAR_SLEEP_THRESHOLD = 0.05f;
// Bullet treats zero mass as immovable, so an authored mass of 0 is raised to this to keep the
// body dynamic.
constexpr float MIN_MASS = 1e-4f;

// Bullet calls this for contacts with mesh colliders. The mesh is always the manifold's second
// object.
bool SmoothMeshContact(btManifoldPoint& point, const btCollisionObjectWrapper* convex, int, int,
                       const btCollisionObjectWrapper* mesh, int meshPart, int meshTriangle) {
    // The edge adjustment works on a triangle taken from a mesh; contacts with other shapes stay
    // as they are.
    if (mesh->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(point, mesh, convex, meshPart, meshTriangle);
    return false;
}

/// Drag as authored (v /= 1 + drag dt each step) in Bullet's terms of damping ((1 - d)^dt).
float DampingFor(float drag, float dt) {
    // Solving (1 - d)^dt = 1 / (1 + drag dt) for d gives the formula below. With drag 1 and dt
    // 0.02 it is 1 - 1.02^-50, about 0.63, and one step then scales velocity by 1 / 1.02.
    // Returning early also keeps a zero dt out of the division.
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

// A null record stands for a static object, which counts as not dynamic.
bool IsDynamic(const BodyRecord* b) {
    return b && !b->kinematic;
}

bool IsTrigger(const btCollisionObject* object) {
    // Null for a body's object, whose user pointer holds a BodyRecord, so only colliders with
    // their own Bullet object can be triggers here.
    const ColliderRecord* c = ColliderRecordOf(object);
    return c && c->collider->IsTrigger();
}

}  // namespace

btDefaultCollisionConstructionInfo PooledCollisionInfo() {
    constexpr int POOLED_MANIFOLDS = 512;
    constexpr int POOLED_ALGORITHMS = 512;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = POOLED_MANIFOLDS;
    info.m_defaultMaxCollisionAlgorithmPoolSize = POOLED_ALGORITHMS;
    return info;
}

PhysicsSimulation::PhysicsSimulation() {
    gContactAddedCallback = &SmoothMeshContact;  // the same for every world
    dynamics.setGravity(gravity);
    // Bullet then refreshes the bounds of active objects only, which is why the sync methods call
    // updateSingleAabb for whatever they move.
    dynamics.setForceUpdateAllAabbs(false);
    // The pair cache keeps this pointer, so the simulation must stay at one address.
    dynamics.getPairCache()->setOverlapFilterCallback(this);
}

// Pairs form only between objects that can interact: at least one of them belongs to a
// body, not the same body, on layers that collide. Solid objects of which neither moves under
// the simulation (static or kinematic) neither push nor report each other, so they form no
// pair: a pile of pieces turned kinematic then costs the narrow phase nothing. A body that
// turns kinematic or dynamic is rebuilt, which filters its pairs again.
bool PhysicsSimulation::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                btBroadphaseProxy* p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const BodyRecord* bodyA = BodyRecordOf(a);
    const BodyRecord* bodyB = BodyRecordOf(b);
    // The equality test also stops a trigger from pairing with the body it follows.
    if ((!bodyA && !bodyB) || bodyA == bodyB)
        return false;
    // A kinematic body and a static trigger get past this test, while a kinematic body and a solid
    // static collider do not.
    if (!IsDynamic(bodyA) && !IsDynamic(bodyB) && !IsTrigger(a) && !IsTrigger(b))
        return false;
    return matrix.Collides(LayerOf(a), LayerOf(b));
}

// The record vectors are declared after the Bullet world and so are destroyed before it. Taking
// the objects out first keeps the world from holding pointers to freed ones.
PhysicsSimulation::~PhysicsSimulation() {
    for (auto& body : bodies)
        RemoveFromWorld(*body);
    for (auto& collider : colliders)
        RemoveFromWorld(*collider);
}

void PhysicsSimulation::AddToWorld(ColliderRecord& c) {
    if (c.inWorld || !c.object)
        return;
    dynamics.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    c.inWorld = true;
}

void PhysicsSimulation::RemoveFromWorld(ColliderRecord& c) {
    if (!c.inWorld)
        return;
    dynamics.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsSimulation::AddToWorld(BodyRecord& b) {
    if (b.inWorld || !b.body)
        return;
    dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
    // Adding a body can make Bullet assign it the world's gravity, so the body's own setting is
    // applied afterwards.
    ApplyGravity(b);
    b.inWorld = true;
}

void PhysicsSimulation::RemoveFromWorld(BodyRecord& b) {
    if (!b.inWorld)
        return;
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Walks from the collider's object up to the root. Rigidbodies without a record are passed over,
// so one of them does not hide a body further up.
BodyRecord* PhysicsSimulation::BodyFor(const Collider& collider) {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        for (Rigidbody* rb : t->GetSceneObject().GetComponents<Rigidbody>()) {
            if (rb->record_)
                return rb->record_;
        }
    }
    return nullptr;
}

void PhysicsSimulation::Attach(ColliderRecord& c, BodyRecord* body) {
    c.body = body;
    // A trigger remembers the body it follows but keeps its own Bullet object, so it adds nothing
    // to the body's shape and does not make the body dirty.
    c.partOfBody = body && !c.collider->IsTrigger();
    if (c.partOfBody) {
        body->colliders.push_back(&c);
        body->dirty = true;
    }
    c.dirty = true;
}

void PhysicsSimulation::Detach(ColliderRecord& c) {
    if (c.partOfBody) {
        BodyRecord& body = *c.body;
        std::erase(body.colliders, &c);
        // The body's current Bullet shape still points at this one, so the body takes ownership
        // until BuildBody has replaced it.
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

// Detaching comes first because Attach appends without looking for duplicates; the record would
// otherwise be listed twice in its body.
void PhysicsSimulation::Reattach(ColliderRecord& c) {
    BodyRecord* body = BodyFor(*c.collider);
    Detach(c);
    Attach(c, body);
}

void PhysicsSimulation::BuildStandalone(ColliderRecord& c) {
    RemoveFromWorld(c);
    // The object points at the shape, so it is destroyed before c.shape is replaced below.
    c.object.reset();
    const Collider& collider = *c.collider;
    const Transform& t = collider.GetTransform();
    c.scale = AbsoluteScale(t);
    c.transformVersion = t.Version();
    c.layer = collider.GetSceneObject().Layer();
    c.shape = collider.CreateShape(c.scale, false);
    c.concave = c.shape && c.shape->shape->isConcave();
    c.dirty = false;
    // The record is left clean with no object, so it is not retried until something marks it dirty
    // again.
    if (!c.shape)
        return;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape->shape.get());
    c.object->setWorldTransform(ColliderPose(collider));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Bullet calls the contact-added callback only for objects with this flag, so
    // SmoothMeshContact depends on it.
    if (c.concave)
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    c.object->setCollisionFlags(flags);
    c.object->setUserIndex(static_cast<int>(PhysicsObjectKind::Collider));
    c.object->setUserPointer(&c);
    // Static colliders rest; a trigger that follows a body keeps looking for overlaps.
    c.object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    AddToWorld(c);
}

void PhysicsSimulation::BuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    const Transform& t = rb.GetTransform();
    const btTransform pose = PoseOf(t);
    const bool dynamic = !rb.IsKinematic();
    // Must be read before b.body and b.kinematic change, since it takes the velocities from the
    // old body.
    const Motion motion = CarriedMotion(b);
    RemoveFromWorld(b);

    // Holds the replaced shapes until the old body and compound that point at them are gone.
    std::vector<std::unique_ptr<ColliderShape>> oldShapes;
    const std::vector<btTransform> locals = BuildParts(b, pose.inverse(), dynamic, oldShapes);
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = BodyShape(b, locals, compound);

    btVector3 inertia(0, 0, 0);
    const float mass = dynamic ? std::max(rb.Mass(), MIN_MASS) : 0.0f;
    // Without parts the inertia stays zero, which Bullet takes as infinite resistance to turning.
    if (dynamic && !b.parts.empty())
        shape->calculateLocalInertia(mass, inertia);
    // With no motion state, Bullet does not move the transform itself; WriteBack does that.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_linearSleepingThreshold = LINEAR_SLEEP_THRESHOLD;
    info.m_angularSleepingThreshold = ANGULAR_SLEEP_THRESHOLD;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(PhysicsObjectKind::Body));
    body->setUserPointer(&b);
    body->setInterpolationWorldTransform(pose);

    // The old body goes before the shapes it pointed at.
    b.body = std::move(body);
    b.compound = std::move(compound);
    b.shape = shape;
    b.retiredShapes.clear();
    oldShapes.clear();

    // Everything from here to the layer must be set before AddToWorld, because adding the body
    // runs the pair filter, which reads these fields through the user pointer.
    b.kinematic = !dynamic;
    b.layer = rb.GetSceneObject().Layer();
    b.writtenVersion = t.Version();
    b.previousPose = b.currentPose = pose;
    b.dirty = false;
    // Comes before the velocities are restored and reads b.kinematic, b.parts and b.shape, all of
    // which are already current.
    ApplyProperties(b);
    if (dynamic) {
        b.body->setLinearVelocity(motion.linear);
        b.body->setAngularVelocity(rb.FreezeRotation() ? btVector3(0, 0, 0) : motion.angular);
    }
    b.pendingVelocity = false;
    AddToWorld(b);
    UpdateContinuousCollision(b);
}

// What a rebuilt body moves with: velocities set while it was not simulated, else those of the
// dynamic body it replaces.
PhysicsSimulation::Motion PhysicsSimulation::CarriedMotion(const BodyRecord& b) {
    const Rigidbody& rb = *b.rigidbody;
    // Pending velocities win over those of the old body. A body that was kinematic and has none
    // pending starts at rest.
    if (b.pendingVelocity)
        return {ToBullet(rb.velocity_), ToBullet(rb.angularVelocity_)};
    if (b.body && !b.kinematic)
        return {b.body->getLinearVelocity(), b.body->getAngularVelocity()};
    return {};
}

// Creates new shapes for the body's colliders and returns their poses relative to the body. The
// result and b.parts grow together, so entry i of one belongs to entry i of the other.
std::vector<btTransform> PhysicsSimulation::BuildParts(
    BodyRecord& b, const btTransform& inverse, bool dynamic,
    std::vector<std::unique_ptr<ColliderShape>>& oldShapes) {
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
        // With an unrotated body at (0, 5, 0) and a collider centred at (0, 6, 0), the local pose
        // sits at (0, 1, 0).
        locals.push_back(inverse * ColliderPose(collider));
        b.parts.push_back(c);
    }
    return locals;
}

// One centred collider is the body's shape itself; Bullet sweeps only such bodies against
// fast tunnelling, and contacts skip the compound's indirection.
btCollisionShape* PhysicsSimulation::BodyShape(const BodyRecord& b,
                                               const std::vector<btTransform>& locals,
                                               std::unique_ptr<btCompoundShape>& compound) {
    // The caller gets a bare pointer either way: the part's record owns this shape, while a
    // compound is owned through the out parameter. With no parts, the result is an empty compound.
    if (b.parts.size() == 1 && IsIdentity(locals.front()))
        return b.parts.front()->shape->shape.get();
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
    for (std::size_t i = 0; i < b.parts.size(); ++i)
        compound->addChildShape(locals[i], b.parts[i]->shape->shape.get());
    return compound.get();
}

// Copies the Rigidbody's settings onto the existing Bullet body without rebuilding its shape, so
// b.body, b.shape and b.kinematic must already be valid.
void PhysicsSimulation::ApplyProperties(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        // A zero mass marks the body static; kinematic replaces that flag.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = std::max(rb.Mass(), MIN_MASS);
        btVector3 inertia(0, 0, 0);
        if (!b.parts.empty())
            b.shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        // Refreshes the world-space inertia from the new local values and the current rotation.
        body.updateInertiaTensor();
    }
    // The damping is worked out for one step length, so a change of fixedDelta takes effect only
    // when this runs again.
    body.setDamping(DampingFor(rb.Drag(), fixedDelta), DampingFor(rb.AngularDrag(), fixedDelta));
    body.setAngularFactor(rb.FreezeRotation() ? 0.0f : 1.0f);
    // A zero angular factor blocks new spin but leaves the existing spin alone, so that is cleared
    // here.
    if (rb.FreezeRotation())
        body.setAngularVelocity(btVector3(0, 0, 0));
    ApplyGravity(b);
}

void PhysicsSimulation::ApplyGravity(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic)
        return;
    if (b.rigidbody->UseGravity()) {
        // While the flag is set, Bullet does not hand the world's gravity to this body; clearing
        // it and setting the value keeps both in agreement.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

// Small fast bodies would pass through thin meshes in one step without it.
void PhysicsSimulation::UpdateContinuousCollision(BodyRecord& b) {
    if (b.kinematic || b.parts.empty()) {
        // A threshold of zero turns the sweep off in Bullet.
        b.body->setCcdMotionThreshold(0.0f);
        return;
    }
    btVector3 min;
    btVector3 max;
    b.shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    // The thinnest half extent decides. Bounds of 2 x 1 x 0.4 have halves 1, 0.5 and 0.2, so a
    // step longer than 0.2 triggers a sweep with a sphere of radius 0.18.
    const float radius = std::min({half.x(), half.y(), half.z()});
    b.body->setCcdMotionThreshold(radius);
    b.body->setCcdSweptSphereRadius(radius * 0.9f);
}

void PhysicsSimulation::RebuildDirty() {
    for (auto& b : bodies) {
        if (b->dirty)
            BuildBody(*b);
    }
    for (auto& c : colliders) {
        // A dirty part is rebuilt only through its body, so marking a part must also mark the
        // body, as Attach does.
        if (c->dirty && !c->partOfBody)
            BuildStandalone(*c);
    }
}

void PhysicsSimulation::SyncStandalone(ColliderRecord& c) {
    const Collider& collider = *c.collider;
    const Transform& t = collider.GetTransform();
    if (collider.GetSceneObject().Layer() != c.layer) {
        c.layer = collider.GetSceneObject().Layer();
        Refilter(c);
    }
    if (t.Version() == c.transformVersion || !c.object)
        return;
    // Stored before the check, so a bad transform warns once per change and not on every sync.
    c.transformVersion = t.Version();
    if (!PlacedSanely(t))
        return;
    // Scale is built into the shape, so a new scale needs a new shape, while a plain move only
    // needs a new pose.
    if (AbsoluteScale(t) != c.scale) {
        BuildStandalone(c);
        return;
    }
    c.object->setWorldTransform(ColliderPose(collider));
    if (c.inWorld)
        dynamics.updateSingleAabb(c.object.get());
}

// Tells whether the body's shape still fits its colliders. When body and colliders move together
// the relative poses stay the same, and no rebuild is needed.
bool PhysicsSimulation::ColliderPlacementChanged(const BodyRecord& b,
                                                 const btTransform& inverse) const {
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        const ColliderRecord& c = *b.parts[i];
        const Transform& t = c.collider->GetTransform();
        if (AbsoluteScale(t) != c.scale)
            return true;
        const btTransform local = inverse * ColliderPose(*c.collider);
        // Without a compound the single part was accepted only at the identity pose, so that is
        // what it is compared with.
        const btTransform& was = b.compound ? b.compound->getChildTransform(static_cast<int>(i))
                                            : btTransform::getIdentity();
        if (!(local.getOrigin() - was.getOrigin()).fuzzyZero() ||
            local.getRotation().angleShortestPath(was.getRotation()) > 1e-4f)
            return true;
    }
    return false;
}

void PhysicsSimulation::SyncBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    const Transform& t = rb.GetTransform();
    if (rb.GetSceneObject().Layer() != b.layer) {
        b.layer = rb.GetSceneObject().Layer();
        Refilter(b);
    }
    // Show and BuildBody store the version they leave behind, so equality means nobody else has
    // touched the transform since.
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
    // A dynamic body is teleported: both stored poses jump along, so interpolation does not sweep
    // it across the gap.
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

void PhysicsSimulation::SyncToSimulation() {
    // Runs first so that records have their Bullet objects before the loops below use them.
    // Records just built carry the current version and normally pass through untouched.
    RebuildDirty();
    for (auto& b : bodies)
        SyncBody(*b);
    for (auto& c : colliders) {
        if (!c->partOfBody)
            SyncStandalone(*c);
    }
}

// The step changes velocities when it resolves contacts, so the earlier value is copied here. Each
// body must already be built, hence the call belongs after SyncToSimulation.
void PhysicsSimulation::RecordBeforeStep() {
    for (auto& b : bodies)
        b->velocityBeforeStep = b->body->getLinearVelocity();
}

void PhysicsSimulation::Show(BodyRecord& b, const btTransform& pose) {
    Transform& t = b.rigidbody->GetTransform();
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // Without this, SyncBody would take the written pose for a move by game code and teleport the
    // body to it, even when it is only a blended pose.
    b.writtenVersion = t.Version();
}

// An alpha of 0 gives from and 1 gives to; from x = 2 to x = 4, an alpha of 0.25 gives 2.5.
btTransform PhysicsSimulation::Blend(const btTransform& from, const btTransform& to, float alpha) {
    return btTransform(from.getRotation().slerp(to.getRotation(), alpha),
                       from.getOrigin().lerp(to.getOrigin(), alpha));
}

// Call once after each step, since each call shifts currentPose into previousPose. Kinematic
// bodies are skipped because their transforms drive the simulation and not the other way round.
void PhysicsSimulation::WriteBack(bool lastStepOfFrame, float alpha) {
    for (auto& b : bodies) {
        if (b->kinematic || !b->inWorld)
            continue;
        const bool interpolated =
            b->rigidbody->Interpolation() == RigidbodyInterpolation::Interpolate;
        if (!b->body->isActive()) {
            // Equal poses make any later blend yield the resting pose, whatever the alpha.
            b->previousPose = b->currentPose;
            continue;
        }
        b->previousPose = b->currentPose;
        b->currentPose = b->body->getWorldTransform();
        // Only the frame's last step is blended; earlier ones show the exact simulated pose.
        if (interpolated && lastStepOfFrame)
            Show(*b, Blend(b->previousPose, b->currentPose, alpha));
        else
            Show(*b, b->currentPose);
    }
}

// Blends the stored poses again without advancing them, so it can be called repeatedly between
// steps with a growing alpha.
void PhysicsSimulation::ShowInterpolated(float alpha) {
    for (auto& b : bodies) {
        if (!b->kinematic && b->inWorld &&
            b->rigidbody->Interpolation() == RigidbodyInterpolation::Interpolate)
            Show(*b, Blend(b->previousPose, b->currentPose, alpha));
    }
}

/// Whether a touching pair reports anything: triggers always (the pair exists only when
/// a body is involved), solid colliders when at least one side is a dynamic body.

}  // namespace Engine
