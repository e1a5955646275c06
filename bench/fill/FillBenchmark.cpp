// The icing relief's hot paths against their plain forms: one brush stamp of a stroke over
// the shape, and one frame of settling on a relief that has settled, on one where the last
// stroke is settling and on one painted all over at once, at grids of 100 x 100 and
// 250 x 250 vertices.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/fill/FillColorSurface.h"

namespace {

using Engine::Vector2;
using Tavi::FillColorSurface;

/// A disc over most of the work area, its rim a little lower, as drawn shapes are.
std::shared_ptr<Engine::Texture2D> Shape() {
    constexpr int size = 1024;
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x - 512.0f, y - 512.0f) / 480.0f;
            texture->SetPixel(x, y,
                              r < 1 ? Engine::Color::White() * std::min(1.0f, 6 * (1 - r))
                                    : Engine::Color(0, 0, 0, 0));
        }
    }
    return texture;
}

/// Brush positions of a finger sweeping the shape in rows.
std::vector<Vector2> Sweep() {
    std::vector<Vector2> points;
    for (int row = 0; row < 12; ++row) {
        const float y = -1.6f + 0.29f * static_cast<float>(row);
        for (int k = 0; k <= 80; ++k) {
            const float x = -1.6f + 3.2f * static_cast<float>(k) / 80;
            points.push_back({row % 2 ? -x : x, y});
        }
    }
    return points;
}

class Relief {
public:
    explicit Relief(int vertexSize) {
        auto config = std::make_shared<Tavi::BrushConfig>();
        config->VertexSize = vertexSize;
        config->fillColorCurver = Engine::AnimationCurve::EaseInOut(0, 0.8f, 1, 0);
        Tavi::BrushConfig::SetInstance(config);
        Engine::SceneObject* object = Engine::SceneObject::Create("Fill surface");
        object->AddComponent<Engine::MeshFilter>();
        surface = object->AddComponent<FillColorSurface>();
        surface->SetEnabled(false);
        surface->Init(nullptr, Shape());
        world.Tick(1.0f / 60);
    }
    ~Relief() { Tavi::BrushConfig::SetInstance(nullptr); }

    void PaintAll() {
        for (const Vector2& p : Sweep())
            surface->DrawPoint(p);
    }
    /// One pass of the finger along a middle row, as a player's last stroke.
    void PaintStroke() {
        for (int k = 0; k <= 80; ++k)
            surface->DrawPoint({-1.6f + 3.2f * static_cast<float>(k) / 80, 0.1f});
    }
    void SettleAll() {
        while (surface->MovingCount() > 0)
            surface->AnimationMesh();
    }

    Engine::World world;
    FillColorSurface* surface = nullptr;
};

template <bool Literal>
void DrawPointBench(benchmark::State& state) {
    Relief relief(static_cast<int>(state.range(0)));
    const std::vector<Vector2> stroke = Sweep();
    std::size_t k = 0;
    for (auto _ : state) {
        if (Literal)
            relief.surface->DrawPoint_Literal(stroke[k]);
        else
            relief.surface->DrawPoint(stroke[k]);
        k = (k + 1) % stroke.size();
        benchmark::ClobberMemory();
    }
}

void BM_DrawPoint_Literal(benchmark::State& state) {
    DrawPointBench<true>(state);
}
void BM_DrawPoint(benchmark::State& state) {
    DrawPointBench<false>(state);
}

/// What is still settling when the frames are timed.
enum Relief_ { Settled = 0, LastStroke = 1, WholeShape = 2 };

/// range(1) is a Relief_: the relief is painted again whenever it has settled.
template <bool Literal>
void AnimationMeshBench(benchmark::State& state) {
    Relief relief(static_cast<int>(state.range(0)));
    const auto moving = static_cast<Relief_>(state.range(1));
    const auto paint = [&] {
        if (moving == LastStroke)
            relief.PaintStroke();
        else if (moving == WholeShape)
            relief.PaintAll();
    };
    relief.PaintAll();
    relief.SettleAll();
    paint();
    for (auto _ : state) {
        if (moving != Settled && relief.surface->MovingCount() == 0) {
            state.PauseTiming();
            paint();
            state.ResumeTiming();
        }
        if (Literal)
            relief.surface->AnimationMesh_Literal();
        else
            relief.surface->AnimationMesh();
        benchmark::ClobberMemory();
    }
}

void BM_AnimationMesh_Literal(benchmark::State& state) {
    AnimationMeshBench<true>(state);
}
void BM_AnimationMesh(benchmark::State& state) {
    AnimationMeshBench<false>(state);
}

void Grids(benchmark::internal::Benchmark* b) {
    b->ArgNames({"grid"})->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);
}
void GridsAndStates(benchmark::internal::Benchmark* b) {
    // relief: 0 settled, 1 the last stroke settling, 2 the whole shape settling.
    b->ArgNames({"grid", "relief"})->Unit(benchmark::kMicrosecond);
    for (int moving : {Settled, LastStroke, WholeShape}) {
        b->Args({100, moving});
        b->Args({250, moving});
    }
}

BENCHMARK(BM_DrawPoint_Literal)->Apply(Grids);
BENCHMARK(BM_DrawPoint)->Apply(Grids);
BENCHMARK(BM_AnimationMesh_Literal)->Apply(GridsAndStates);
BENCHMARK(BM_AnimationMesh)->Apply(GridsAndStates);

}  // namespace

BENCHMARK_MAIN();
