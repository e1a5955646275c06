/*
 * Ties one Bullet simulation to an engine World through two phase hooks. The fixed-step hook pulls
 * transforms in, steps Bullet, writes poses back and then delivers contacts; the input hook moves
 * interpolated bodies on frames that have no step. Components register through the add, remove and
 * changed methods, which keep one heap-allocated record per collider or body. A component's
 * record_ points at its record while registered, and the record's index names its slot in the
 * simulation's list, so both have to be kept in step with every list change.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/RaycastQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/Resources.h"

namespace Engine {
namespace {

// StateOf is given no arguments to construct with, so a world's slot starts as an empty pointer
// and PhysicsWorld::Of fills it.
struct PhysicsState {
    std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), sim_(std::make_unique<PhysicsSimulation>()) {
    // Without a settings file the simulation keeps the gravity and layer matrix it was constructed
    // with.
    if (const auto settings = Resources::FindFile(PROJECT_SETTINGS, {"json"}))
        ApplySettings(PhysicsSettings::LoadFile(settings->file));
    stepHook_ = world_.AddPhaseHook(FramePhase::FixedStep, [this] { Step(); });
    // Late in the input phase the frame's time is known; frames without a fixed step still
    // move interpolated bodies.
    frameHook_ = world_.AddPhaseHook(
        FramePhase::Input, [this] { ShowInterpolatedPoses(); }, 1000);
}

PhysicsWorld::~PhysicsWorld() {
    // Both hooks capture this, so they have to be gone before the object is.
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
    // The stored copy is what Gravity() returns, while Bullet's world holds its own, so both are
    // set.
    sim_->gravity = ToBullet(gravity);
    sim_->dynamics.setGravity(sim_->gravity);
    // Bullet's world setter passes gravity on to awake bodies only. Each dynamic body is therefore
    // updated here and woken, or a sleeper would stay where it rests.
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
    // An equal matrix returns early, which spares refiltering every body and collider.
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

std::size_t PhysicsWorld::AwakeBodyCount() const {
    // inWorld is tested before body is dereferenced, so records outside the simulation are
    // skipped.
    return static_cast<std::size_t>(std::count_if(
        sim_->bodies.begin(), sim_->bodies.end(),
        [](const auto& b) { return b->inWorld && !b->kinematic && b->body->isActive(); }));
}

std::size_t PhysicsWorld::ColliderCount() const {
    return sim_->colliders.size();
}

void PhysicsWorld::Step() {
    const FrameClock& clock = world_.Clock();
    sim_->fixedDelta = clock.fixedDeltaTime;
    // Moved transforms have to go in before the step, and the pre-step state is recorded after
    // that, so it includes them.
    sim_->SyncToSimulation();
    sim_->RecordBeforeStep();
    // Zero substeps turns off Bullet's own time accumulator: it advances once by exactly the given
    // delta, as the world's clock already does the fixed stepping.
    sim_->dynamics.stepSimulation(clock.fixedDeltaTime, 0, clock.fixedDeltaTime);
    // True when no further fixed step fits in this frame. With a delta of 0.02 and fixedTime 0.04,
    // a frame time of 0.05 makes this the last step (0.06 > 0.05) with alpha 0.5; at 0.07 another
    // step follows. The small tolerance keeps rounding from misjudging a frame time that falls
    // right on a step.
    const bool last = clock.fixedTime + clock.fixedDeltaTime > clock.time + 1e-9;
    const auto alpha = static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime);
    sim_->WriteBack(last, std::clamp(alpha, 0.0f, 1.0f));
    // Contacts go out last, so the behaviours called see transforms that are already written back.
    DeliverContacts(sim_->contacts.Collect(sim_->dynamics, sim_->dispatcher));
}

void PhysicsWorld::ShowInterpolatedPoses() {
    // The counter kept by AddBody, RemoveBody and BodyChanged makes this free when no body
    // interpolates.
    if (sim_->interpolatedBodies == 0)
        return;
    const FrameClock& clock = world_.Clock();
    // The exact opposite of the test for the last step in Step, so the two never disagree on who
    // shows the poses. With a delta of 0.02, fixedTime 0.04 and time 0.055, no step is due and
    // alpha is 0.75.
    if (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-9)
        return;  // a fixed step follows this frame and shows the poses itself
    const auto alpha = static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime);
    sim_->ShowInterpolated(std::clamp(alpha, 0.0f, 1.0f));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                std::uint32_t layerMask, RayTriggers triggers) {
    return CastRay(*sim_, RayQuery{ray, maxDistance, layerMask, triggers, queriesHitBackfaces_});
}

// ---------------------------------------------------------------- components

void PhysicsWorld::AddCollider(Collider& collider) {
    // A set record_ means already registered, so a second add changes nothing.
    if (collider.record_)
        return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->id = collider.InstanceId();
    record->index = sim_->colliders.size();
    // The raw pointer stays valid when the unique_ptr is moved into the list, because the record
    // itself does not move.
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
    // Removes in constant time by swapping with the last entry, so list order is not kept.
    // Removing B from [A, B, C, D] gives [A, D, C], and D's index becomes 1.
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->index = index;
    }
    // Destroys the record, so neither it nor a pointer to it may be used after this.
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
    // Marks the velocities stored in the component as the valid ones, so a body that returns
    // resumes with what RemoveBody saved.
    record->pendingVelocity = true;
    rigidbody.record_ = record.get();
    record->interpolated = rigidbody.Interpolation() == RigidbodyInterpolation::Interpolate;
    if (record->interpolated)
        ++sim_->interpolatedBodies;
    sim_->bodies.push_back(std::move(record));
    // Colliders below that were static (or followed an outer body) now move with this one.
    for (Collider* collider : rigidbody.GetComponentsInChildren<Collider>()) {
        // Colliders not registered yet are skipped, since AddCollider looks up their body itself.
        // Those already on the right body are left alone.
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
        // Skipped while a velocity is pending, because the component's fields are then newer than
        // Bullet's.
        rigidbody.velocity_ = FromBullet(record->body->getLinearVelocity());
        rigidbody.angularVelocity_ = FromBullet(record->body->getAngularVelocity());
    }
    sim_->RemoveFromWorld(*record);
    rigidbody.record_ = nullptr;
    if (record->interpolated)
        --sim_->interpolatedBodies;
    // Colliders still pointing at this record must be moved off it before pop_back destroys it, or
    // their body pointer would dangle.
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
    // The counter moves only on a real change, so repeated notifications cannot skew it.
    if (interpolated != record->interpolated) {
        record->interpolated = interpolated;
        interpolated ? ++sim_->interpolatedBodies : --sim_->interpolatedBodies;
    }
    if (record->kinematic != rigidbody.IsKinematic()) {
        // Only marks the record and leaves the live body as it is.
        record->dirty = true;  // shapes and mass change with it
        return;
    }
    // A dirty record is not touched here; its body is still the one from before the change.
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
