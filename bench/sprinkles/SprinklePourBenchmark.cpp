// CPU time of one frame (pieces' updates and the physics step) while a pour of sprinkles
// falls on the cake and comes to rest: the whole pour is strewn at once, then two seconds of
// frames are timed. Pieces that stick on the cake turn kinematic and stop costing the solver;
// "dynamic_left" counts the bodies still simulated at the end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Layers.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeComponents.h"
#include "game/render/CakeSurface.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "game/tools/sprinkles/SprinklesComponents.h"
#include "tests/engine/physics/CakeMesh.h"

namespace {

using namespace Engine;
using namespace Tavi;

constexpr float FRAME = 1.0f / 60;
constexpr int FRAMES = 120;
constexpr float CAKE_RADIUS = 1.5f;
constexpr float TOP = 1.3f;

Sprinkles* BuildScene() {
    const auto cake = Frosting::Testing::CakeMesh(CAKE_RADIUS, TOP, 96);
    SceneObject* body = SceneObject::Create("Cake body");
    body->SetLayer(Layers::CakeSurface);
    body->AddComponent<MeshCollider>()->SetMesh(cake.positions, cake.indices);
    SceneObject* table = SceneObject::Create("Table");
    table->SetLayer(Layers::Background);
    table->GetTransform().SetPosition({0, -0.5f, 0});
    table->AddComponent<BoxCollider>()->SetSize({40, 1, 40});

    SceneObject* top = SceneObject::Create("Top");
    top->GetTransform().SetLocalPosition({0, TOP, 0});
    top->GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto* surface = top->AddComponent<CakeSurface>();
    Transform& display = SceneObject::Create("Display", &top->GetTransform())->GetTransform();

    SceneObject* holder = SceneObject::Create("Step", &top->GetTransform());
    holder->SetActive(false);
    SceneObject* setObject = SceneObject::Create("Set", &holder->GetTransform());
    SceneObject* piece = SceneObject::Create("Piece", &setObject->GetTransform());
    piece->SetActive(false);
    piece->SetLayer(Layers::Background);
    auto* rigidbody = piece->AddComponent<Rigidbody>();
    rigidbody->SetMass(0.05f);
    piece->AddComponent<BoxCollider>()->SetSize(Vector3(1));
    auto* sprinkle = piece->AddComponent<SprinkleObject>();
    sprinkle->rigidbody = rigidbody;
    auto* set = setObject->AddComponent<Sprinkles>();
    set->objects = {sprinkle};
    holder->SetActive(true);
    set->OnStepBegan(surface, display);
    return set;
}

/// A spiral over the top, long enough for `pieces` at ten per 0.4.
std::shared_ptr<Polyline> Spiral(int pieces) {
    std::vector<Vector2> points;
    const float length = static_cast<float>(pieces) / 10 * 0.4f + 1;
    float travelled = 0;
    Vector2 last{0, 0};
    for (int k = 0; travelled < length; ++k) {
        const float a = 0.15f * static_cast<float>(k);
        const float r = 0.2f + std::fmod(0.01f * static_cast<float>(k), 1.1f);
        const Vector2 p{r * std::cos(a), r * std::sin(a)};
        if (k > 0)
            travelled += glm::length(p - last);
        points.push_back(p);
        last = p;
    }
    return std::make_shared<Polyline>(points);
}

void BM_Pour(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    const auto type = static_cast<SprinkleAnimation>(state.range(1));
    int dynamicLeft = 0;
    for (auto _ : state) {
        World world;
        RegisterPhysicsComponents();
        RegisterCakeComponents();
        RegisterSprinklesComponents();
        Physics::IgnoreLayerCollision(Layers::NoCollideSprinkle, Layers::NoCollideSprinkle);
        Sprinkles* set = BuildScene();
        const auto line = Spiral(pieces);
        set->Begin(line, line->StartPosition(), type, false);
        set->MoveTo(
            line->Advance(static_cast<float>(pieces) / 10 * 0.4f + 1e-3f, line->StartPosition()));
        world.Tick(FRAME);  // the bodies enter the world
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < FRAMES; ++i)
            world.Tick(FRAME);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / FRAMES);
        dynamicLeft = 0;
        for (Transform* child : set->Group()->GetTransform().Children()) {
            const auto* body = child->GetSceneObject().GetComponent<Rigidbody>();
            dynamicLeft += body && !body->IsKinematic() ? 1 : 0;
        }
    }
    state.counters["pieces"] = pieces;
    state.counters["dynamic_left"] = dynamicLeft;
}

// Each run rebuilds and pours the scene, which costs more than the frames it measures.
BENCHMARK(BM_Pour)
    ->ArgNames({"pieces", "type"})
    ->Args({500, static_cast<int>(SprinkleAnimation::Physics)})
    ->Args({2000, static_cast<int>(SprinkleAnimation::Physics)})
    ->Args({5000, static_cast<int>(SprinkleAnimation::Physics)})
    ->Args({500, static_cast<int>(SprinkleAnimation::Simulate)})
    ->Args({2000, static_cast<int>(SprinkleAnimation::Simulate)})
    ->Args({5000, static_cast<int>(SprinkleAnimation::Simulate)})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
