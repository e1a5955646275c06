// Rebuilding a piece of cream, which a stroke display does every frame while the piece grows
// or settles: pieces of 100, 1 000 and 5 000 rings with the round nozzle, and the guide line.
//
// BM_StrokeGrow plays frames of piping: the piece grows by one ring a frame from half the path
// to its end (then starts again), the fall runs, the mesh is rebuilt and, where a GL context
// can be made, uploaded. BM_StrokeGrow_Literal does the same with every ring rebuilt and the
// whole mesh handed over and uploaded. Counters: "upload_kb" the bytes sent to GL per frame,
// "vertices" the mesh's vertices at the end.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/decoration/BrushConfig.h"
#include "game/geometry/Polyline.h"
#include "game/render/Guideline.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/BrushTipShapes.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace {

using Engine::Vector2;

/// A gentle wave with `segments` segments 0.01 apart, as the native library flattens paths:
/// every segment adds one ring and no corner fans.
std::shared_ptr<Tavi::Polyline> Wave(int segments) {
    std::vector<Vector2> points;
    for (int i = 0; i <= segments; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        points.push_back({x, 0.2f * std::sin(x * 3)});
    }
    return std::make_shared<Tavi::Polyline>(points);
}

void BM_StrokeRebuild(benchmark::State& state) {
    Engine::World world;
    Tavi::BrushConfig::SetInstance(std::make_shared<Tavi::BrushConfig>());
    auto* brushObject = Engine::SceneObject::Create("Brush");
    auto* tip = brushObject->AddComponent<Tavi::BrushTip>();
    tip->segments = Tavi::BrushTipShapes::Round();
    auto* brush = brushObject->AddComponent<Tavi::Brush>();
    brush->tip = tip;
    brush->Init();
    auto* object = Engine::SceneObject::Create("Stroke");
    auto* display = object->AddComponent<Tavi::StrokeDisplay>();
    display->meshFilter = object->AddComponent<Engine::MeshFilter>();
    display->meshRenderer = object->AddComponent<Engine::MeshRenderer>();
    const auto rings = static_cast<int>(state.range(0));
    const auto poly = Wave(rings);
    display->Init(brush, poly, poly->Length(), poly->StartPosition(), 1.5f, {}, nullptr);
    // A growing piece: both settling effects run, the side surface bends it.
    display->Advance(poly->Length());
    for (auto _ : state) {
        display->UpdateMesh();
        benchmark::DoNotOptimize(display->meshFilter->SharedMesh()->VertexCount());
    }
    state.counters["vertices"] = display->meshFilter->SharedMesh()->VertexCount();
    state.SetItemsProcessed(state.iterations() * rings);
    Tavi::BrushConfig::SetInstance(nullptr);
}
BENCHMARK(BM_StrokeRebuild)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

/// A display with the round nozzle over `rings` segments of the wave, grown to half of it.
struct GrowingPiece {
    explicit GrowingPiece(int rings) : poly(Wave(rings)) {
        Tavi::BrushConfig::SetInstance(std::make_shared<Tavi::BrushConfig>());
        auto* brushObject = Engine::SceneObject::Create("Brush");
        auto* tip = brushObject->AddComponent<Tavi::BrushTip>();
        tip->segments = Tavi::BrushTipShapes::Round();
        brush = brushObject->AddComponent<Tavi::Brush>();
        brush->tip = tip;
        brush->Init();
        auto* object = Engine::SceneObject::Create("Stroke");
        display = object->AddComponent<Tavi::StrokeDisplay>();
        display->meshFilter = object->AddComponent<Engine::MeshFilter>();
        display->meshRenderer = object->AddComponent<Engine::MeshRenderer>();
        Restart();
    }
    ~GrowingPiece() { Tavi::BrushConfig::SetInstance(nullptr); }

    void Restart() {
        display->Init(brush, poly, poly->Length(), poly->StartPosition(), 1.5f, {}, nullptr);
        display->Advance(poly->Length() / 2);
    }

    /// One frame of piping: a ring more, the fall's clock, the rebuild and the upload.
    template <class Rebuild>
    void Frame(Rebuild rebuild) {
        if (display->Finish() + 0.01f > poly->Length())
            Restart();
        display->Advance(0.01f);
        display->Settle(1.0f / 60);
        rebuild(*display);
        if (const auto& mesh = display->meshFilter->SharedMesh(); mesh && context)
            mesh->BindForDraw();
    }

    std::unique_ptr<Engine::HeadlessContext> context = Engine::HeadlessContext::Create(64, 64);
    Engine::World world;
    std::shared_ptr<Tavi::Polyline> poly;
    Tavi::Brush* brush = nullptr;
    Tavi::StrokeDisplay* display = nullptr;
};

template <class Rebuild>
void GrowFrames(benchmark::State& state, Rebuild rebuild) {
    GrowingPiece piece(static_cast<int>(state.range(0)));
    // Warm up to the steady state: buffers grown, one restart behind.
    for (int i = 0; i < 10; ++i)
        piece.Frame(rebuild);
    const auto& mesh = piece.display->meshFilter->SharedMesh();
    const std::size_t before = mesh->UploadedBytes();
    for (auto _ : state)
        piece.Frame(rebuild);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["upload_kb"] =
        static_cast<double>(piece.display->meshFilter->SharedMesh()->UploadedBytes() - before) /
        1024.0 / frames;
    state.counters["vertices"] = piece.display->meshFilter->SharedMesh()->VertexCount();
}

void BM_StrokeGrow_Literal(benchmark::State& state) {
    GrowFrames(state, [](Tavi::StrokeDisplay& d) { d.UpdateMesh_Literal(); });
}
BENCHMARK(BM_StrokeGrow_Literal)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

void BM_StrokeGrow(benchmark::State& state) {
    GrowFrames(state, [](Tavi::StrokeDisplay& d) { d.UpdateMesh(); });
}
BENCHMARK(BM_StrokeGrow)->Arg(100)->Arg(300)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_GuidelineBuild(benchmark::State& state) {
    Engine::World world;
    auto* object = Engine::SceneObject::Create("Guideline");
    auto* guide = object->AddComponent<Tavi::Guideline>();
    guide->back = object->AddComponent<Engine::MeshFilter>();
    const auto poly = Wave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        guide->Init(*poly, 1.5f);
        benchmark::DoNotOptimize(guide->back->SharedMesh()->VertexCount());
    }
}
BENCHMARK(BM_GuidelineBuild)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
