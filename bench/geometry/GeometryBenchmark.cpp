// Flattening of authored outlines and walking cursors along polylines: the geometry work
// of every piping and sprinkle step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/World.h"
#include "game/geometry/BezierPath.h"
#include "game/geometry/Polyline.h"
#include "native/geometry/GeometryApi.h"

namespace {

// A wavy guide line of `curves` cubics, one unit apart.
void WavyOutline(int curves, std::vector<double>& points, std::vector<std::uint32_t>& commands) {
    // Both vectors are overwritten, whatever they held. Points are flat x, y pairs: the start,
    // then two control points and an end per curve. 200 curves give 601 points in 1202 doubles,
    // and 601 commands, one per point.
    points = {0, 0};
    commands = {0};
    for (int i = 0; i < curves; ++i) {
        const double x = i;
        // Neighbouring curves bulge to opposite sides. The first arrives at (1, 0) from (0.7, 0.6)
        // and the second leaves towards (1.3, -0.6), the same direction, so the joins have no
        // corners.
        const double swing = i % 2 == 0 ? 0.6 : -0.6;
        points.insert(points.end(), {x + 0.3, swing, x + 0.7, swing, x + 1, 0});
        commands.insert(commands.end(), {3, 3, 4});
    }
}

void BM_Flatten200Curves(benchmark::State& state) {
    std::vector<double> points;
    std::vector<std::uint32_t> commands;
    WavyOutline(200, points, commands);
    std::vector<float> out;
    int n = 0;
    for (auto _ : state) {
        // The spacing isn't an argument of makePolyline, so it has to be set beforehand.
        setSpacing(0.01);
        n = makePolyline(points.data(), commands.data(), static_cast<int>(commands.size()), 0, 0,
                         0.3f, 1.5f, 1.5f);
        // makePolyline returns only the point count. The buffer must hold two floats per point
        // before getPolyline writes into it through a bare pointer.
        out.resize(2 * static_cast<std::size_t>(n));
        getPolyline(out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points"] = n;
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Flatten200Curves)->Unit(benchmark::kMicrosecond);

// The same through the game's side: the component, the binding opened by name, the copy.
void BM_BezierPathGeneratePolyline200Curves(benchmark::State& state) {
    Engine::World world;
    auto* path = Engine::SceneObject::Create("step")->AddComponent<Tavi::BezierPath>();
    std::vector<double> points;
    WavyOutline(200, points, path->svgCommands);
    // Pairs up the flat doubles. Their count is always even, so i + 1 stays in range.
    for (std::size_t i = 0; i < points.size(); i += 2) {
        path->svgPoints.emplace_back(points[i], points[i + 1]);
    }
    for (auto _ : state) {
        const Tavi::Polyline polyline(Engine::Ref<Tavi::Path>(path), path->GetTransform());
        benchmark::DoNotOptimize(polyline.Length());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_BezierPathGeneratePolyline200Curves)->Unit(benchmark::kMicrosecond);

Tavi::Polyline Spiral(int pointCount) {
    Tavi::Polyline polyline;
    for (int i = 0; i < pointCount; ++i) {
        // Radius and angle grow together, so points spread out from about 0.014 apart at the start
        // to about 1 apart at the end. 10 000 points make nearly 16 turns and a length of roughly
        // 5100.
        const double t = i * 0.01;
        polyline.AddPoint(
            {static_cast<float>((1 + t) * std::cos(t)), static_cast<float>((1 + t) * std::sin(t))});
    }
    return polyline;
}

// A frame's worth at a time (3 units/s at 60 frames/s), start to end.
void BM_PolylineAdvanceWalk10000Points(benchmark::State& state) {
    const Tavi::Polyline polyline = Spiral(10000);
    std::int64_t steps = 0;
    for (auto _ : state) {
        auto cursor = polyline.StartPosition();
        // Ends only when the cursor's length reaches the polyline's, so Advance must move forward
        // on every call and land on the end exactly or beyond it. At 0.05 a step this is about 102
        // 000 calls, several points per call at first and many calls per segment later.
        while (cursor.length < polyline.Length()) {
            cursor = polyline.Advance(0.05f, cursor);
            ++steps;
        }
        benchmark::DoNotOptimize(cursor);
    }
    // Steps add up over all iterations, and kAvgIterations divides them back to the advances of
    // one walk.
    state.counters["advances"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PolylineAdvanceWalk10000Points)->Unit(benchmark::kMicrosecond);

// One jump over nearly all 10 000 points: the longest single walk.
void BM_PolylineAdvanceOneJump10000Points(benchmark::State& state) {
    const Tavi::Polyline polyline = Spiral(10000);
    // Stops short of the end by about 5 units, which is only some five of the widely spaced last
    // points.
    const float jump = polyline.Length() * 0.999f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(polyline.Advance(jump, polyline.StartPosition()));
    }
}
BENCHMARK(BM_PolylineAdvanceOneJump10000Points)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
