/*
 * Builds tip outlines, brushes and stroke displays in code, without loading templates, and reads
 * generated meshes back ring by ring. The ring helpers assume that vertices are stored one whole
 * ring after another, each with the same number of vertices.
 */
#include "tests/game/tools/piping/PipingTestSupport.h"

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace Tavi::Testing {

// Angles fall from the left end to the right. Three points over 180 degrees give (-0.5, 0), (0,
// 0.5) and (0.5, 0), with u values 0, 0.5 and 1. At least two points are needed, since the step
// divides by points - 1.
TipShapeSegment Arc(int points, float centreHeight, float sweepDegrees) {
    TipShapeSegment segment;
    const float sweep = sweepDegrees * Engine::Mathf::Deg2Rad;
    const float first = Engine::Mathf::PI / 2 + sweep / 2;
    for (int i = 0; i < points; ++i) {
        const float a = first - sweep * static_cast<float>(i) / static_cast<float>(points - 1);
        const Engine::Vector2 n{std::cos(a), std::sin(a)};
        segment.points.push_back(n * 0.5f + Engine::Vector2{0, centreHeight});
        segment.normals.push_back(n);
        segment.uvs.push_back(static_cast<float>(i) / static_cast<float>(points - 1));
    }
    return segment;
}

Brush* MakeBrush(std::vector<TipShapeSegment> segments, float twist) {
    auto* object = Engine::SceneObject::Create("Brush");
    auto* tip = object->AddComponent<BrushTip>();
    tip->segments = std::move(segments);
    auto* brush = object->AddComponent<Brush>();
    brush->tip = tip;
    brush->twist = twist;
    // Init comes last, once the tip and the twist are set.
    brush->Init();
    return brush;
}

StrokeDisplay* MakeStrokeDisplay() {
    auto* object = Engine::SceneObject::Create("Stroke");
    auto* display = object->AddComponent<StrokeDisplay>();
    display->meshFilter = object->AddComponent<Engine::MeshFilter>();
    display->meshRenderer = object->AddComponent<Engine::MeshRenderer>();
    return display;
}

Engine::Vector3 RingVertex(const Engine::Mesh& mesh, int ringSize, int ring, int index) {
    // Uses at(), so an index beyond the mesh throws instead of reading stray memory.
    return mesh.Vertices().at(static_cast<std::size_t>(ring * ringSize + index));
}

// This is the mean of the vertices, not the centre of the arc: the three-point half circle above
// averages to a height of about 0.17, not 0.
Engine::Vector3 RingCentre(const Engine::Mesh& mesh, int ringSize, int ring) {
    Engine::Vector3 sum{0};
    for (int i = 0; i < ringSize; ++i)
        sum += RingVertex(mesh, ringSize, ring, i);
    return sum / static_cast<float>(ringSize);
}

int RingCount(const Engine::Mesh& mesh, int ringSize) {
    // Integer division, so vertices left over after the last full ring are not counted.
    return mesh.VertexCount() / ringSize;
}

}  // namespace Tavi::Testing
