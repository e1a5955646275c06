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
#include "game/framework/AssetManager.h"
#include "game/geometry/Polyline.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/BrushConfig.h"
#include "game/tools/piping/BrushTexture.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/CornerFan.h"

namespace Tavi {

using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr int CAP_RINGS = 4;
constexpr float CAP_STEP = Engine::Mathf::PI / 8;
}  // namespace

StrokeDisplay::MeshBuffers& StrokeDisplay::Buffers() {
    static MeshBuffers buffers = [] {
        MeshBuffers b;
        b.vertices.reserve(BUFFER_VERTICES);
        b.normals.reserve(BUFFER_VERTICES);
        b.uvs.reserve(BUFFER_VERTICES);
        b.indices.reserve(BUFFER_INDICES);
        return b;
    }();
    return buffers;
}

std::shared_ptr<Engine::Mesh> StrokeDisplay::CreateMesh() {
    auto mesh = std::make_shared<Engine::Mesh>();
    CreateMesh(*mesh);
    return mesh;
}

void StrokeDisplay::CreateMesh(Engine::Mesh& mesh) {
    MeshBuffers& b = Buffers();
    mesh.Clear();
    mesh.SetVertices(b.vertices);
    mesh.SetNormals(b.normals);
    mesh.SetUv(b.uvs);
    mesh.SetTriangles(b.indices);
    b.vertices.clear();
    b.normals.clear();
    b.uvs.clear();
    b.indices.clear();
}

void StrokeDisplay::BendBuffers(float radius, bool bendNormals) {
    MeshBuffers& b = Buffers();
    for (std::size_t i = 0; i < b.vertices.size(); ++i) {
        Vector3& v = b.vertices[i];
        const float angle = v.x / radius * 0.5f;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        v = {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
        if (bendNormals && i < b.normals.size()) {
            Vector3& n = b.normals[i];
            n = {n.x * c - n.z * s, n.y, n.x * s + n.z * c};
        }
    }
}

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
    if (BrushTexture* baker = AssetManager::BrushTexture())
        own->SetMainTexture(baker->Bake(colors));
}

StrokeDisplay* StrokeDisplay::Create(Engine::Transform& parent) {
    AssetManager* assets = AssetManager::Instance();
    return assets ? assets->NewStrokeDisplay(parent) : nullptr;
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
    if (fallTime == 0 && scaleTime == 0)
        SetEnabled(false);
    UpdateMesh();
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
    CreateMesh(*ownMesh);
    meshFilter->SetSharedMesh(ownMesh);
}

std::shared_ptr<Engine::Mesh> StrokeDisplay::MakeMesh() {
    if (!BuildGeometry())
        return nullptr;
    return CreateMesh();
}

bool StrokeDisplay::BuildGeometry() {
    // Whatever an earlier, unfinished build left behind is not part of this mesh.
    MeshBuffers& buffers = Buffers();
    buffers.vertices.clear();
    buffers.normals.clear();
    buffers.uvs.clear();
    buffers.indices.clear();

    const Brush* b = brush.Get();
    if (!b || !b->Tip() || !poly)
        return false;
    const float d0 = start.length;
    float a = finish - d0;
    const std::vector<Vector2>& points = poly->Points();
    const int count = static_cast<int>(points.size());
    const int s = start.seg;
    if (!(a > 0) || s < 0 || s + 1 >= count)
        return false;

    const float w0 = WidthAt(d0);
    const Vector2 first = points[s + 1] - points[s];
    const float m = glm::length(first);
    Vector2 dir = Engine::Vectors::Normalized(first);
    const Vector2 p0 = start.pos;
    const bool twisted = Append == &StrokeDisplay::AppendTwist;

    // Closed start: a ring of zero width, not joined to anything before it.
    const float closedLength = d0 - w0 / 2;
    const RingShape closed = ShapeAt(0, closedLength);
    for (const TipShapeSegment& segment : b->Tip()->segments)
        AppendSegment(segment, closed, p0 - dir * (w0 / 2), dir, closedLength, twisted);

    for (int i = 1; i <= CAP_RINGS; ++i) {
        const float theta = static_cast<float>(i) * CAP_STEP;
        const float back = (w0 / 2) * std::cos(theta);
        (this->*Append)(w0 * std::sin(theta), p0 - dir * back, dir, d0 - back);
    }

    float d = 0;
    float w = 0;
    Vector2 end;
    const float r = m - start.segLength;
    if (a < r) {
        d = d0 + a;
        w = WidthAt(d);
        end = p0 + dir * a;
        (this->*Append)(w, end, dir, d);
    } else {
        d = d0 + r;
        w = WidthAt(d);
        end = points[s + 1];
        (this->*Append)(w, end, dir, d);
        a -= r;
        for (int j = s + 2; a > 0 && j < count; ++j) {
            const Vector2 along = points[j] - points[j - 1];
            const float l = glm::length(along);
            // A repeated point has no direction to turn to.
            if (l <= 0)
                continue;
            const Vector2 nd = along / l;
            const int fan = CornerFan::RingCount(glm::dot(nd, dir));
            for (int i = 0; i < fan; ++i)
                (this->*Append)(w, points[j - 1], CornerFan::Direction(dir, nd, i, fan), d);
            float step = 0;
            if (a >= l) {
                end = points[j];
                step = l;
            } else {
                end = points[j - 1] + nd * a;
                step = a;
            }
            d += step;
            w = WidthAt(d);
            (this->*Append)(w, end, nd, d);
            dir = nd;
            a -= l;
        }
    }
    FinishMesh(d, w, end, dir);
    if (surfaceRadius > 0)
        BendBuffers(surfaceRadius, true);
    return true;
}

void StrokeDisplay::FinishMesh(float length, float width, Vector2 position, Vector2 direction) {
    for (int i = 1; i <= CAP_RINGS; ++i) {
        const float theta = static_cast<float>(i) * CAP_STEP;
        const float ahead = (width / 2) * std::sin(theta);
        (this->*Append)(width * std::cos(theta), position + direction * ahead, direction,
                        length + ahead);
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
    MeshBuffers& buffers = Buffers();
    for (const TipShapeSegment& segment : b.Tip()->segments) {
        const int first = static_cast<int>(buffers.vertices.size());
        AppendSegment(segment, shape, position, direction, length, twisted);
        const int added = static_cast<int>(buffers.vertices.size()) - first;
        if (first < ring)
            continue;
        for (int m = 0; m + 1 < added; ++m) {
            const int n0 = first + m;
            const int n1 = n0 + 1;
            buffers.indices.insert(buffers.indices.end(),
                                   {n1, n0, n1 - ring, n0, n0 - ring, n1 - ring});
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
    MeshBuffers& b = Buffers();
    b.vertices.emplace_back(vx, vy, vz);
    b.normals.emplace_back(nx, ny, nz);
    b.uvs.emplace_back(u, v);
}

void StrokeDisplay::Reflect(Engine::Reflector& r) {
    r.Field("meshFilter", meshFilter);
    r.Field("meshRenderer", meshRenderer);
}

}  // namespace Tavi
