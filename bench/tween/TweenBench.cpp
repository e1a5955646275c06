// One frame of the tween phase with many tweens running.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

// Passed for both time arguments of `Update`, so each iteration advances by the same fixed step
// however long it really took.
constexpr float FRAME = 1.0f / 60.0f;

// The closures keep references into `values`, so the vector is sized once and must not grow while
// the tweens run. A one-second tween would be over after about 60 updates, which is why they are
// set to loop: the load has to last for all iterations.
void FloatTweens(benchmark::State& state) {
    World world;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (float& value : values) {
        Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& manager = TweenManager::Of(world);
    for (auto _ : state) {
        manager.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    // Counts one item per tween per update, so the reported rate is tweens advanced per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FloatTweens)->Arg(10000);

void TransformMoves(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) {
        Transform& t = world.CreateObject("mover")->GetTransform();
        Tweens::LocalMove(t, {1, 2, 3}, 1.0f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& manager = TweenManager::Of(world);
    for (auto _ : state)
        manager.Update(FRAME, FRAME);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TransformMoves)->Arg(10000);

// Ten steps of 0.1 s make each sequence one second long, and 10000 values give 1000 sequences. The
// argument must be a multiple of `steps`, because the inner loop indexes up to i + 9.
void SequenceSteps(benchmark::State& state) {
    World world;
    const int steps = 10;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < values.size(); i += steps) {
        Sequence sequence = Tweens::Sequence();
        for (int s = 0; s < steps; ++s) {
            // Refers to the vector's element, not to a loop local, so the closures stay valid
            // after this pass ends.
            float& value = values[i + static_cast<std::size_t>(s)];
            sequence.Append(Tweens::To([&value] { return value; }, [&value](float v) { value = v; },
                                       1.0f, 0.1f));
        }
        sequence.SetLoops(-1);
    }
    TweenManager& manager = TweenManager::Of(world);
    for (auto _ : state)
        manager.Update(FRAME, FRAME);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SequenceSteps)->Arg(10000);

// Goes through `Tick` instead of calling the manager, so the rest of the world's frame is timed
// too. No ease is set here, unlike in `FloatTweens`.
void WholeFrame(benchmark::State& state) {
    World world;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (float& value : values) {
        Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state)
        world.Tick(FRAME);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WholeFrame)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
