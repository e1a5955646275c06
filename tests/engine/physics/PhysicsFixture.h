/*
 * Gives each test a fresh world, since GoogleTest constructs a new fixture object per test. The
 * builders create an object, put it on its layer and then attach the body and collider that make
 * it take part in physics; Run then advances the world, and tests read the result through
 * PositionOf or a ContactRecorder.
 */
#pragma once
// A world with helpers that build the few kinds of objects the physics tests drop and hit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/CakeMesh.h"

namespace Frosting::Testing {

/// Remembers every contact and trigger notification its object receives.
class ContactRecorder : public Engine::Behaviour {
public:
    std::vector<Engine::Collision> collisions;
    std::vector<Engine::Ref<Engine::Collider>> triggers;
    // Optional and not owned. Recorders that share one journal reveal the order of notifications
    // across objects; it must outlive them.
    std::vector<std::string>* journal = nullptr;

    void OnCollisionEnter(const Engine::Collision& collision) override {
        collisions.push_back(collision);
        if (journal)
            journal->push_back(Name() + ".OnCollisionEnter");
    }
    void OnTriggerEnter(Engine::Collider& other) override {
        triggers.emplace_back(&other);
        if (journal)
            journal->push_back(Name() + ".OnTriggerEnter");
    }
};

// Static means no Rigidbody at all; the other two differ only in the kinematic flag.
enum class Motion { Static, Kinematic, Dynamic };

class PhysicsTest : public testing::Test {
protected:
    static constexpr float STEP = 0.02f;

    // One tick of STEP is one fixed physics step, so Run(50) simulates one second.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            world.Tick(STEP);
    }

    // Position is the centre and size the full edge lengths: height 1 at y -0.5 puts the top at y
    // 0.
    Engine::SceneObject* Box(const std::string& name, const Engine::Vector3& position,
                             const Engine::Vector3& size, Motion motion, int layer = 0) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        AddBody(*object, motion);
        object->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return object;
    }

    Engine::SceneObject* Ball(const std::string& name, const Engine::Vector3& position,
                              float radius, Motion motion, int layer = 0) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        AddBody(*object, motion);
        object->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        return object;
    }

    // Takes no position or motion: the mesh stays at the object's initial pose and has no body, so
    // it acts as static scenery.
    Engine::SceneObject* Mesh(const std::string& name, const TriangleList& triangles,
                              int layer = 0) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->SetLayer(layer);
        object->AddComponent<Engine::MeshCollider>()->SetMesh(triangles.positions,
                                                              triangles.indices);
        return object;
    }

    // For Motion::Static nothing is added, so a later lookup of a Rigidbody on that object has
    // nothing to find.
    static void AddBody(Engine::SceneObject& object, Motion motion) {
        if (motion == Motion::Static)
            return;
        auto* body = object.AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(motion == Motion::Kinematic);
    }

    static Engine::Vector3 PositionOf(const Engine::SceneObject* object) {
        return object->GetTransform().Position();
    }

    Engine::World world;
};

}  // namespace Frosting::Testing
