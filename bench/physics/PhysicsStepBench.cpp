// Cost of one fixed physics step while a shower of small boxes (sprinkle-sized) falls on a
// cake-sized mesh, lands and settles: 100 steps, two seconds of play.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/CakeMesh.h"

namespace {

using namespace Engine;

constexpr int STEPS = 100;
constexpr float CAKE_RADIUS = 1.5f;
constexpr float CAKE_HEIGHT = 1.0f;
constexpr float BOX_SIZE = 0.06f;

void BuildScene(int boxes) {
    const auto cake = Frosting::Testing::CakeMesh(CAKE_RADIUS, CAKE_HEIGHT, 96);
    SceneObject::Create("cake")->AddComponent<MeshCollider>()->SetMesh(cake.positions,
                                                                       cake.indices);
    // A loose column of boxes over the top, a few centimetres apart, some over the rim.
    const int perLayer = 100;
    const int side = 10;
    for (int i = 0; i < boxes; ++i) {
        const int layer = i / perLayer;
        const int slot = i % perLayer;
        const float x = (static_cast<float>(slot % side) - 4.5f) * 0.3f;
        const float z = (static_cast<float>(slot / side) - 4.5f) * 0.3f;
        SceneObject* box = SceneObject::Create("box");
        box->GetTransform().SetPosition({x + 0.02f * layer, CAKE_HEIGHT + 0.3f + 0.1f * layer, z});
        box->GetTransform().SetRotation(Quaternions::Euler(10.0f * layer, 7.0f * slot, 0));
        box->AddComponent<Rigidbody>();
        box->AddComponent<BoxCollider>()->SetSize(Vector3(BOX_SIZE));
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        World world;
        BuildScene(boxes);
        world.Tick(0.02f);  // builds the bodies
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < STEPS; ++i)
            world.Tick(0.02f);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / STEPS);
    }
    state.counters["boxes"] = boxes;
}

// Each run rebuilds the scene, which costs far more than the steps it measures.
BENCHMARK(BM_PhysicsStep)
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
