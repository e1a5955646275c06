#include "game/tools/piping/StrokeDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/decoration/BrushConfig.h"
#include "game/geometry/Polyline.h"
#include "game/render/PathSweep.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushTexture.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/PipingAssets.h"

namespace Tavi {

using Engine::Vector2;
using Engine::Vector3;

void StrokeDisplay::Init(Engine::Ref<Brush> brush_, std::shared_ptr<const Polyline> poly_,
                         float maxLength_, const PolylinePosition& start_, float surfaceRadius_,
                         const std::vector<Engine::Color>& colors,
                         const std::shared_ptr<Engine::Material>& material) {
    brush = brush_;
    poly = std::move(poly_);
    maxLength = maxLength_;
    start = start_;
    surfaceRadius = surfaceRadius_;
    finish = start.length;
    const Brush* b = brush.Get();
    Append = b && b->Twist() != 0 ? &StrokeDisplay::AppendTwist : &StrokeDisplay::AppendNormal;
    if (!meshRenderer || !material)
        return;
    auto own = std::make_shared<Engine::Material>(*material);
    meshRenderer->SetSharedMaterial(own);
    if (BrushTexture* baker = PipingAssets::BrushTexture())
        own->SetMainTexture(baker->Bake(colors));
}

StrokeDisplay* StrokeDisplay::Create(Engine::Transform& parent) {
    return PipingAssets::NewStrokeDisplay(parent);
}

void StrokeDisplay::Advance(float delta) {
    finish += delta;
    SetEnabled(true);
    if (effectEnabled) {
        const BrushConfig& config = BrushConfig::Instance();
        fallTime = config.FallTime;
        scaleTime = config.ScaleTime;
    }
}

void StrokeDisplay::LayDown() {
    fallTime = 0;
}

void StrokeDisplay::ShowPreview(float length) {
    effectEnabled = false;
    Advance(length);
    UpdateMesh();
}

void StrokeDisplay::EnableShadow(bool enabled) {
    if (meshRenderer) {
        meshRenderer->SetShadowCasting(enabled ? Engine::ShadowCastingMode::On
                                               : Engine::ShadowCastingMode::Off);
    }
}

void StrokeDisplay::Update() {
    if (!brush || !poly)
        return;
    const float dt = Engine::Time::SmoothDeltaTime();
    if (fallTime > 0)
        fallTime = std::max(0.0f, fallTime - dt);
    if (scaleTime > 0)
        scaleTime = std::max(0.0f, scaleTime - dt);
    const bool settled = fallTime == 0 && scaleTime == 0;
    if (settled)
        SetEnabled(false);
    UpdateMesh();
    // The last mesh stays; the piece is not rebuilt again unless it is advanced.
    if (settled)
        buffers.Release();
}

void StrokeDisplay::UpdateMesh() {
    if (!meshFilter)
        return;
    if (!BuildGeometry()) {
        meshFilter->SetSharedMesh(nullptr);
        return;
    }
    // The display rebuilds every frame while it grows: refill its own mesh rather than
    // making a new one, so the GPU buffers are reused.
    if (!ownMesh) {
        ownMesh = std::make_shared<Engine::Mesh>();
        ownMesh->MarkDynamic();
    }
    buffers.ApplyTo(*ownMesh);
    meshFilter->SetSharedMesh(ownMesh);
}

std::shared_ptr<Engine::Mesh> StrokeDisplay::MakeMesh() {
    if (!BuildGeometry())
        return nullptr;
    return buffers.Build();
}

bool StrokeDisplay::BuildGeometry() {
    buffers.Clear();
    buffers.Reserve(BUFFER_VERTICES, BUFFER_INDICES);
    const Brush* b = brush.Get();
    if (!b || !b->Tip() || !poly)
        return false;
    const float piped = finish - start.length;
    const int count = static_cast<int>(poly->Points().size());
    if (!(piped > 0) || start.seg < 0 || start.seg + 1 >= count)
        return false;
    PathSweep::Walk(
        *poly, start, piped, [this](float length) { return WidthAt(length); },
        [this](const SweepRing& ring) { AppendSweepRing(ring); });
    if (surfaceRadius > 0)
        PathSweep::Bend(buffers, surfaceRadius, true);
    return true;
}

void StrokeDisplay::AppendSweepRing(const SweepRing& ring) {
    if (ring.opening)
        AppendClosedRing(ring);
    else
        (this->*Append)(ring.width, ring.position, ring.direction, ring.length);
}

void StrokeDisplay::AppendClosedRing(const SweepRing& opening) {
    // A ring of zero width half a width behind the start, joined to nothing: it closes the
    // start cap.
    const float half = opening.width / 2;
    const float length = opening.length - half;
    const RingShape closed = ShapeAt(0, length);
    const bool twisted = Append == &StrokeDisplay::AppendTwist;
    for (const TipShapeSegment& segment : brush->Tip()->segments) {
        AppendSegment(segment, closed, opening.position - opening.direction * half,
                      opening.direction, length, twisted);
    }
}

void StrokeDisplay::AppendNormal(float width, Vector2 position, Vector2 direction, float length) {
    AppendRing(width, position, direction, length, false);
}

void StrokeDisplay::AppendTwist(float width, Vector2 position, Vector2 direction, float length) {
    AppendRing(width, position, direction, length, true);
}

void StrokeDisplay::AppendRing(float width, Vector2 position, Vector2 direction, float length,
                               bool twisted) {
    const Brush& b = *brush;
    const int ring = b.TipVertexCount();
    const RingShape shape = ShapeAt(width, length);
    for (const TipShapeSegment& segment : b.Tip()->segments) {
        const int first = buffers.VertexCount();
        AppendSegment(segment, shape, position, direction, length, twisted);
        const int added = buffers.VertexCount() - first;
        if (first < ring)
            continue;
        for (int m = 0; m + 1 < added; ++m) {
            const int n0 = first + m;
            const int n1 = n0 + 1;
            buffers.AddTriangle(n1, n0, n1 - ring);
            buffers.AddTriangle(n0, n0 - ring, n1 - ring);
        }
    }
}

void StrokeDisplay::AppendSegment(const TipShapeSegment& segment, RingShape shape, Vector2 position,
                                  Vector2 direction, float length, bool twisted) {
    const float k = shape.scale;
    const float lift = shape.lift;
    const Vector2 across{-direction.y, direction.x};
    float c = 1;
    float sn = 0;
    float centre = 0;
    if (twisted) {
        const float phi = length * 2 * Engine::Mathf::PI * brush->Twist();
        c = std::cos(phi);
        sn = std::sin(phi);
        centre = brush->TipSize();
    }
    for (std::size_t i = 0; i < segment.points.size(); ++i) {
        const Vector2 p = segment.points[i];
        const Vector2 n = segment.NormalAt(i);
        const float v = segment.UvAt(i);
        if (!twisted) {
            AddVertex(position.x + across.x * k * p.x, position.y + across.y * k * p.x,
                      -k * p.y - lift, across.x * n.x, across.y * n.x, -n.y, length, v);
            continue;
        }
        // The cross-section turns about its centre at height `centre`.
        const float ax = k * p.x;
        const float ay = k * (p.y - centre);
        const float u = ax * c - ay * sn;
        const float nu = n.x * c - n.y * sn;
        AddVertex(position.x + across.x * u, position.y + across.y * u,
                  -(ax * sn + ay * c + k * centre) - lift, across.x * nu, across.y * nu,
                  -(n.x * sn + n.y * c), length, v);
    }
}

StrokeDisplay::RingShape StrokeDisplay::ShapeAt(float width, float length) const {
    const BrushConfig& config = BrushConfig::Instance();
    // Only the last FallRange of the piece falls, and only while fallTime runs.
    const float fallStart = finish - config.FallRange;
    const float h =
        length > fallStart && config.FallRange > 0 ? (length - fallStart) / config.FallRange : 0;
    const float fallShare = config.FallTime > 0 ? fallTime / config.FallTime : 0;
    const float lift = config.HeightCuverTime(h * fallShare) * config.BrushHeight;
    // The swelling is measured from the piece's start, so the start settles first.
    const float scaleStart = start.length - config.ScaleRange - config.FallRange;
    const float q = length > scaleStart && config.ScaleRange > 0
                        ? (length - scaleStart) / config.ScaleRange
                        : 0;
    const float scaleShare = config.ScaleTime > 0 ? scaleTime / config.ScaleTime : 0;
    const float settled = config.ScaleCuverTime(1 - q * scaleShare);
    const float scale =
        (config.StartWidthPercent + settled * (1 - config.StartWidthPercent)) * width;
    return {scale, lift};
}

float StrokeDisplay::WidthAt(float length) const {
    return brush->GetWidth(maxLength > 0 ? length / maxLength : 0);
}

void StrokeDisplay::AddVertex(float vx, float vy, float vz, float nx, float ny, float nz, float u,
                              float v) {
    buffers.AddVertex({vx, vy, vz}, {nx, ny, nz}, {u, v});
}

void StrokeDisplay::Reflect(Engine::Reflector& r) {
    r.Field("meshFilter", meshFilter);
    r.Field("meshRenderer", meshRenderer);
}

}  // namespace Tavi
