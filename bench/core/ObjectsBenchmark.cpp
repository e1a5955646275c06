// Costs of the object model: creating and destroying many objects, and copying a
// 500-object template or live tree with Instantiate.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/SceneDump.h"
#include "engine/serialize/Template.h"

namespace Bench {

/// A behaviour with a handful of authored fields and a reference, like the game's own.
class Decoration : public Engine::Behaviour {
public:
    float speed = 1;
    int count = 3;
    std::string label = "cream";
    Engine::Vector3 offset{0, 1, 0};
    Engine::Ref<Engine::SceneObject> target;

    // The target reference is reflected along with the plain values, so a Decoration carries a
    // link between objects as well as data.
    void Reflect(Engine::Reflector& r) override {
        r.Field("speed", speed);
        r.Field("count", count);
        r.Field("label", label);
        r.Field("offset", offset);
        r.Field("target", target);
    }
};

constexpr int OBJECT_COUNT = 10000;
constexpr int TEMPLATE_OBJECTS = 500;
// Excludes the group's own head, so a full group takes ten objects. With 500 objects in all, one
// is the root and the other 499 form 50 groups, the last of them one child short.
constexpr int CHILDREN_PER_GROUP = 9;

void CreateAndDestroyObjects(benchmark::State& state) {
    Engine::World world;
    for (auto _ : state) {
        for (int i = 0; i < OBJECT_COUNT; ++i)
            Engine::SceneObject::Create("Piece")->AddComponent<Decoration>();
        for (const auto& object : world.Objects())
            world.Destroy(object.get());
        // The tick belongs to the timed loop, so whatever work the world leaves until then to
        // finish the destruction is counted too.
        world.Tick(0.016f);
    }
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(CreateAndDestroyObjects)->Unit(benchmark::kMillisecond);

/// A root with groups of children; every object has a Decoration aimed at its group.
Engine::SceneObject* BuildTree() {
    Engine::SceneObject* root = Engine::SceneObject::Create("Root");
    root->AddComponent<Decoration>();
    Engine::SceneObject* group = nullptr;
    for (int i = 1; i < TEMPLATE_OBJECTS; ++i) {
        // With nine children per group, i = 1, 11, 21 and so on up to 491 start a group, and the
        // nine that follow each become its children. The very first i starts one, so group is set
        // before the other branch dereferences it.
        const bool startsGroup = (i - 1) % (CHILDREN_PER_GROUP + 1) == 0;
        Engine::Transform* parent = startsGroup ? &root->GetTransform() : &group->GetTransform();
        Engine::SceneObject* object =
            Engine::SceneObject::Create("Piece " + std::to_string(i), parent);
        object->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 0});
        auto* decoration = object->AddComponent<Decoration>();
        if (startsGroup)
            group = object;
        // Group is updated first, so a group's head aims at itself and its children aim at the
        // head. The root's own Decoration keeps its target unset.
        decoration->target = group;
    }
    return root;
}

void InstantiateTemplate(benchmark::State& state) {
    Engine::ComponentRegistry::Instance().Register<Decoration>();
    Engine::World world;
    Engine::SceneObject* original = BuildTree();
    const auto tmpl = Engine::Template::Parse(Engine::DumpObjectTree(*original), "Bench.json");
    // The template was parsed from dumped text, so the source tree can go before timing starts and
    // the world doesn't carry it through the runs.
    Engine::DestroyImmediate(original);
    for (auto _ : state) {
        Engine::SceneObject* copy = Engine::Instantiate(tmpl);
        benchmark::DoNotOptimize(copy);
        // Each copy is destroyed with the clock stopped. Without this the world would gain 500
        // objects per iteration, and later iterations would run in a fuller world than earlier
        // ones.
        state.PauseTiming();
        Engine::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TEMPLATE_OBJECTS);
}
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMillisecond);

void InstantiateLiveTree(benchmark::State& state) {
    Engine::ComponentRegistry::Instance().Register<Decoration>();
    Engine::World world;
    // Stays alive for the whole run, since every iteration copies from it directly.
    Engine::SceneObject* original = BuildTree();
    for (auto _ : state) {
        Engine::SceneObject* copy = Engine::Instantiate(original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        Engine::DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TEMPLATE_OBJECTS);
}
BENCHMARK(InstantiateLiveTree)->Unit(benchmark::kMillisecond);

}  // namespace Bench

BENCHMARK_MAIN();
