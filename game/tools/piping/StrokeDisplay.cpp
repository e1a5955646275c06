/*
 * Builds and animates the mesh of one piece of cream. Init fixes the brush, path and start;
 * Advance moves the end on, restarts the effect timers and switches updates on. Each Update then
 * runs the timers down through Settle and calls UpdateMesh, where BuildGeometry walks the path and
 * PlaceRing keeps, lowers or rewrites each ring. The build buffers, ring records and lift terms
 * describe the same rings and have to change together, which is why ForgetRings empties them as
 * one. The functions ending in _Literal build the same shape without any of that memory.
 */
#include "game/tools/piping/StrokeDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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
    // A ring's record holds no brush, twist or surface radius, so a change of those would go
    // unnoticed by PlaceRing. Everything kept has to go when they are set anew.
    ForgetRings();
    const Brush* b = brush.Get();
    // A brush with zero twist takes the plain path. The pointer also serves as the twist flag in
    // AppendRingVertices and AppendClosedRing, so it must stay one of these two functions.
    Append = b && b->Twist() != 0 ? &StrokeDisplay::AppendTwist : &StrokeDisplay::AppendNormal;
    if (!meshRenderer || !material)
        return;
    // The display gets its own copy because the baked texture depends on this piece's colours; set
    // on the material passed in, it would change everything else drawn with it.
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
    // Both timers go back to their full time on each call, so the piece cannot finish settling
    // while it is still being advanced. With effects off they are left as they are.
    if (effectEnabled) {
        const BrushConfig& config = BrushConfig::Instance();
        fallTime = config.FallTime;
        scaleTime = config.ScaleTime;
    }
}

void StrokeDisplay::LayDown() {
    // With no fall time left the fall share is 0, so each ring takes the height curve's value at
    // 0. Update still runs until scaleTime is over as well.
    fallTime = 0;
}

void StrokeDisplay::ShowPreview(float length) {
    // Switched off before Advance, which would otherwise start the timers and show the cream
    // lifted and swollen. It stays off for later calls of Advance too.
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
    const bool settled = Settle(Engine::Time::SmoothDeltaTime());
    // Disabling comes before the last rebuild, not instead of it: that rebuild is the first with
    // both timers at 0 and leaves the resting shape in the mesh.
    if (settled)
        SetEnabled(false);
    UpdateMesh();
    // The last mesh stays; the piece is not rebuilt again unless it is advanced.
    if (settled) {
        // Also clears meshInSync, so if Advance wakes the piece later, its rings are all built
        // again and the whole mesh is handed over.
        ForgetRings();
        buffers.Release();
    }
}

bool StrokeDisplay::Settle(float dt) {
    if (fallTime > 0)
        fallTime = std::max(0.0f, fallTime - dt);
    if (scaleTime > 0)
        scaleTime = std::max(0.0f, scaleTime - dt);
    // The exact comparison with 0 works because the clamps above end on 0 itself: 0.01 left and a
    // step of 0.016 give 0, not -0.006.
    return fallTime == 0 && scaleTime == 0;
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
    // A tail is enough only if the mesh already holds the same data before changedVertex and
    // changedIndex. After ForgetRings or MakeMesh that is not so, and everything is copied.
    if (meshInSync)
        buffers.ApplyTailTo(*ownMesh, changedVertex, changedIndex);
    else
        buffers.ApplyTo(*ownMesh);
    Engine::Vector3 min = rings.front().min;
    Engine::Vector3 max = rings.front().max;
    // Each record carries the box of its ring, so the bounds need no second pass over the vertices
    // of unchanged rings.
    for (const RingRecord& ring : rings) {
        min = glm::min(min, ring.min);
        max = glm::max(max, ring.max);
    }
    ownMesh->SetBounds(Engine::Bounds::FromMinMax(min, max));
    meshInSync = true;
    meshFilter->SetSharedMesh(ownMesh);
}

// Leaves the buffers full but the ring records empty, so the next BuildGeometry starts from
// nothing instead of mixing its rings with these.
void StrokeDisplay::UpdateMesh_Literal() {
    if (!meshFilter)
        return;
    if (!BuildGeometry_Literal()) {
        meshFilter->SetSharedMesh(nullptr);
        return;
    }
    if (!ownMesh) {
        ownMesh = std::make_shared<Engine::Mesh>();
        ownMesh->MarkDynamic();
    }
    buffers.ApplyTo(*ownMesh);
    meshFilter->SetSharedMesh(ownMesh);
}

// Shares buffers and records with UpdateMesh. A ring rewritten here would look unchanged to the
// next UpdateMesh, whose tail would then start too late; clearing meshInSync forces a full copy.
std::shared_ptr<Engine::Mesh> StrokeDisplay::MakeMesh() {
    if (!BuildGeometry())
        return nullptr;
    // What changed now never reaches ownMesh.
    meshInSync = false;
    return buffers.Build();
}

bool StrokeDisplay::CanBuild() const {
    const Brush* b = brush.Get();
    if (!b || !b->Tip() || !poly)
        return false;
    const float piped = finish - start.length;
    const int count = static_cast<int>(poly->Points().size());
    // The start segment needs both its end points: on a path of 4 points, segments 0 to 2 pass and
    // 3 is refused. A piece not yet advanced has a piped length of 0 and is refused as well.
    return piped > 0 && start.seg >= 0 && start.seg + 1 < count;
}

bool StrokeDisplay::BuildGeometry() {
    if (!CanBuild()) {
        ForgetRings();
        return false;
    }
    std::size_t perRing = 0;
    std::size_t indicesPerRing = 0;
    // Neighbouring points of a segment are joined by two triangles, but segments are not joined to
    // each other. Segments of 5 and 3 points give 8 vertices and 6 * 4 + 6 * 2 = 36 indices per
    // ring.
    for (const TipShapeSegment& segment : brush->Tip()->segments) {
        perRing += segment.points.size();
        if (!segment.points.empty())
            indicesPerRing += 6 * (segment.points.size() - 1);
    }
    // A tip edited since the brush counted it cannot be joined ring to ring.
    if (perRing != static_cast<std::size_t>(brush->TipVertexCount()) || perRing == 0)
        return BuildGeometry_Literal();
    // With another vertex count the old rings sit at other offsets, so none of them can be reused.
    if (perRing != ringVertices || rings.empty()) {
        ForgetRings();
        ringVertices = perRing;
    }
    buffers.Reserve(BUFFER_VERTICES, BUFFER_INDICES);
    placed = 0;
    // Has to be refreshed before the walk: InputFor takes each ring's shape from these terms, and
    // they move with finish and both timers.
    terms = TermsNow();
    // Starts at the end of the buffers, meaning nothing has changed; PlaceRing pulls both marks
    // down to the first vertex and index it touches.
    changedVertex = buffers.Vertices().size();
    changedIndex = buffers.Triangles().size();
    PathSweep::Walk(
        *poly, start, finish - start.length, [this](float length) { return WidthAt(length); },
        [this](const SweepRing& ring) { PlaceRing(ring); });
    // A piece that got shorter keeps the rings it still has.
    rings.resize(std::min(rings.size(), placed));
    // The first ring has none before it and so no triangles. With 8 vertices and 36 indices per
    // ring, 10 rings keep 80 vertices and 324 indices.
    const std::size_t vertices = placed * ringVertices;
    const std::size_t indices = placed > 1 ? (placed - 1) * indicesPerRing : 0;
    buffers.Truncate(vertices, indices);
    lifts.resize(std::min(lifts.size(), vertices));
    // After a cut the marks may lie past the new end. If 12 rings of 8 shrink to 10 and nothing
    // else changed, changedVertex drops from 96 to 80.
    changedVertex = std::min(changedVertex, vertices);
    changedIndex = std::min(changedIndex, indices);
    return placed > 0;
}

bool StrokeDisplay::BuildGeometry_Literal() {
    ForgetRings();
    buffers.Reserve(BUFFER_VERTICES, BUFFER_INDICES);
    if (!CanBuild())
        return false;
    PathSweep::Walk(
        *poly, start, finish - start.length, [this](float length) { return WidthAt(length); },
        [this](const SweepRing& ring) { AppendSweepRing(ring); });
    // Bends all vertices in one pass once the rings are complete, where the incremental build
    // bends each ring as it is written.
    if (surfaceRadius > 0)
        PathSweep::Bend(buffers, surfaceRadius, true);
    return true;
}

void StrokeDisplay::ForgetRings() {
    buffers.Clear();
    lifts.clear();
    rings.clear();
    cursor = 0;
    meshInSync = false;
}

StrokeDisplay::RingInput StrokeDisplay::InputFor(const SweepRing& ring) const {
    if (!ring.opening)
        return {ring.position, ring.direction, ring.length,
                ShapeAt(terms, ring.width, ring.length)};
    // Zero width half a width behind the start, as AppendClosedRing builds it.
    const float half = ring.width / 2;
    const float length = ring.length - half;
    return {ring.position - ring.direction * half, ring.direction, length,
            ShapeAt(terms, 0, length)};
}

void StrokeDisplay::PlaceRing(const SweepRing& ring) {
    static_assert(sizeof(RingInput) == 7 * sizeof(float), "compared bit by bit");
    // Rings are matched by their place in the walk alone. If one is inserted, those after it meet
    // another ring's record, differ and are rewritten.
    const std::size_t index = placed++;
    const RingInput input = InputFor(ring);
    const std::size_t first = index * ringVertices;
    const bool known = index < rings.size();
    // Comparing bytes is sound only without padding, which the assertion on the size ensures.
    // Values that are equal but differ in bits, such as 0 and -0, merely cost a rebuild.
    if (known && std::memcmp(&rings[index].input, &input, sizeof input) == 0)
        return;
    // Near the nozzle only the lift changes from frame to frame: the ring moves straight
    // down before it is bent, and its normals stay.
    constexpr std::size_t beforeLift = offsetof(RingInput, shape) + offsetof(RingShape, lift);
    if (known && std::memcmp(&rings[index].input, &input, beforeLift) == 0)
        Relift(first, input.shape.lift);
    else
        Rebuild(first, input);
    const std::vector<Vector3>& vertices = buffers.Vertices();
    // The box is taken from the finished vertices, after lift and bend, since those are what the
    // mesh bounds must enclose.
    RingRecord record{input, vertices[first], vertices[first]};
    for (std::size_t i = first; i < first + ringVertices; ++i) {
        record.min = glm::min(record.min, vertices[i]);
        record.max = glm::max(record.max, vertices[i]);
    }
    changedVertex = std::min(changedVertex, first);
    if (known) {
        rings[index] = record;
        return;
    }
    rings.push_back(record);
    // Triangles join a ring to the one before; they depend only on where the ring stands.
    if (index > 0) {
        changedIndex = std::min(changedIndex, buffers.Triangles().size());
        AppendRingTriangles(static_cast<int>(first));
    }
}

void StrokeDisplay::Rebuild(std::size_t first, const RingInput& input) {
    // Pointing the cursor at the ring's first vertex makes AddVertex overwrite an old ring, or
    // append when the ring is new and first equals the buffer size.
    cursor = first;
    keepLifts = true;
    AppendRingVertices(input);
    keepLifts = false;
    if (!(surfaceRadius > 0))
        return;
    std::vector<Vector3>& vertices = buffers.Vertices();
    std::vector<Vector3>& normals = buffers.Normals();
    for (std::size_t i = first; i < first + ringVertices; ++i) {
        // The turn depends on x before bending, so it is read before Turn changes the vertex. It
        // is stored because Relift can use it again: a lift changes depth, not x.
        const Vector2 turn = PathSweep::BendTurn(vertices[i].x, surfaceRadius);
        lifts[i].cos = turn.x;
        lifts[i].sin = turn.y;
        PathSweep::Turn(vertices[i], turn);
        PathSweep::Turn(normals[i], turn);
    }
}

void StrokeDisplay::Relift(std::size_t first, float lift) {
    std::vector<Vector3>& vertices = buffers.Vertices();
    const bool bent = surfaceRadius > 0;
    for (std::size_t i = first; i < first + ringVertices; ++i) {
        const LiftTerms& t = lifts[i];
        // Starts from the stored unbent x and depth, since lowering the bent vertex would add to
        // the previous lift. Height y is taken from the buffer because the bend about the vertical
        // axis leaves it alone.
        Vector3 v{t.x, vertices[i].y, t.depth - lift};
        if (bent)
            PathSweep::Turn(v, {t.cos, t.sin});
        vertices[i] = v;
    }
}

void StrokeDisplay::AppendRingVertices(const RingInput& input) {
    const bool twisted = Append == &StrokeDisplay::AppendTwist;
    for (const TipShapeSegment& segment : brush->Tip()->segments)
        AppendSegment(segment, input.shape, input.position, input.direction, input.length, twisted);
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
    // Read before the vertices are added: a value of at least one ring's count means there is a
    // ring before this one to join to.
    const int first = buffers.VertexCount();
    const RingShape shape = ShapeAt(width, length);
    for (const TipShapeSegment& segment : brush->Tip()->segments)
        AppendSegment(segment, shape, position, direction, length, twisted);
    if (first >= brush->TipVertexCount())
        AppendRingTriangles(first);
}

void StrokeDisplay::AppendRingTriangles(int firstVertex) {
    const int ring = brush->TipVertexCount();
    int first = firstVertex;
    for (const TipShapeSegment& segment : brush->Tip()->segments) {
        const int added = static_cast<int>(segment.points.size());
        for (int m = 0; m + 1 < added; ++m) {
            const int n0 = first + m;
            const int n1 = n0 + 1;
            // The matching vertex of the previous ring lies `ring` places lower. With 8 vertices
            // per ring and n0 = 8, the triangles are 9, 8, 1 and 8, 0, 1.
            buffers.AddTriangle(n1, n0, n1 - ring);
            buffers.AddTriangle(n0, n0 - ring, n1 - ring);
        }
        first += added;
    }
}

void StrokeDisplay::AppendSegment(const TipShapeSegment& segment, RingShape shape, Vector2 position,
                                  Vector2 direction, float length, bool twisted) {
    const float k = shape.scale;
    const float lift = shape.lift;
    // The path direction turned a quarter turn to the left; the profile's x runs along it and the
    // profile's height becomes negative z.
    const Vector2 across{-direction.y, direction.x};
    float c = 1;
    float sn = 0;
    float centre = 0;
    if (twisted) {
        // Twist counts turns per length unit: at 0.5, a ring at length 1 is turned by pi. Using
        // the length on the path keeps a ring's angle fixed as the piece grows.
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
            AddVertex(position.x + across.x * k * p.x, position.y + across.y * k * p.x, -k * p.y,
                      lift, across.x * n.x, across.y * n.x, -n.y, length, v);
            continue;
        }
        // The cross-section turns about its centre at height `centre`.
        const float ax = k * p.x;
        const float ay = k * (p.y - centre);
        const float u = ax * c - ay * sn;
        const float nu = n.x * c - n.y * sn;
        // A profile point at x = 0 and y = centre has ax = ay = 0 and stays at depth -k * centre
        // for every angle, so the axis of the twist keeps its height above the surface.
        AddVertex(position.x + across.x * u, position.y + across.y * u,
                  -(ax * sn + ay * c + k * centre), lift, across.x * nu, across.y * nu,
                  -(n.x * sn + n.y * c), length, v);
    }
}

StrokeDisplay::RingShape StrokeDisplay::ShapeAt(float width, float length) const {
    const BrushConfig& config = BrushConfig::Instance();
    // Only the last FallRange of the piece falls, and only while fallTime runs.
    const float fallStart = finish - config.FallRange;
    // With finish 5 and FallRange 1, a ring at 4.5 gets h = 0.5; halfway through the fall time the
    // curve is read at 0.25. A zero range or time gives 0 instead of a division by zero.
    const float h =
        length > fallStart && config.FallRange > 0 ? (length - fallStart) / config.FallRange : 0;
    const float fallShare = config.FallTime > 0 ? fallTime / config.FallTime : 0;
    const float lift = config.HeightCuverTime(h * fallShare) * config.BrushHeight;
    // The swelling is measured from the piece's start, so the start settles first.
    const float scaleStart = start.length - config.ScaleRange - config.FallRange;
    // With the start at 0, ScaleRange 1 and FallRange 0.5, q is 1.5 at length 0 and 4.5 at length
    // 3. At half the scale time the curve is read at 0.25 for the first ring, but still below 0
    // for the second.
    const float q = length > scaleStart && config.ScaleRange > 0
                        ? (length - scaleStart) / config.ScaleRange
                        : 0;
    const float scaleShare = config.ScaleTime > 0 ? scaleTime / config.ScaleTime : 0;
    const float settled = config.ScaleCuverTime(1 - q * scaleShare);
    // Width runs from StartWidthPercent of the full width up to all of it: with 0.6 and a curve
    // value of 0.5 the ring has 0.8 of its width.
    const float scale =
        (config.StartWidthPercent + settled * (1 - config.StartWidthPercent)) * width;
    return {scale, lift};
}

StrokeDisplay::ShapeTerms StrokeDisplay::TermsNow() const {
    const BrushConfig& config = BrushConfig::Instance();
    return {finish - config.FallRange,
            config.FallTime > 0 ? fallTime / config.FallTime : 0,
            start.length - config.ScaleRange - config.FallRange,
            config.ScaleTime > 0 ? scaleTime / config.ScaleTime : 0,
            config.HeightCuverTime(0),
            config.ScaleCuverTime(0),
            config.ScaleCuverTime(1)};
}

// The same sums as ShapeAt above, term for term, so the shapes are equal to the bit; only the
// curves are not looked up where their argument is clamped to an end.
StrokeDisplay::RingShape StrokeDisplay::ShapeAt(const ShapeTerms& t, float width,
                                                float length) const {
    const BrushConfig& config = BrushConfig::Instance();
    const float h = length > t.fallStart && config.FallRange > 0
                        ? (length - t.fallStart) / config.FallRange
                        : 0;
    const float fall = h * t.fallShare;
    // Rings behind the falling end have a fall of 0 and share one value, which also keeps their
    // bits the same from frame to frame so that PlaceRing can skip them.
    const float height = fall <= 0 ? t.restingHeight : config.HeightCuverTime(fall);
    const float lift = height * config.BrushHeight;
    const float q = length > t.scaleStart && config.ScaleRange > 0
                        ? (length - t.scaleStart) / config.ScaleRange
                        : 0;
    const float swell = 1 - q * t.scaleShare;
    const float settled = swell <= 0   ? t.swollen
                          : swell >= 1 ? t.settled
                                       : config.ScaleCuverTime(swell);
    const float scale =
        (config.StartWidthPercent + settled * (1 - config.StartWidthPercent)) * width;
    return {scale, lift};
}

float StrokeDisplay::WidthAt(float length) const {
    // The profile is read by place on the whole path, not within the piece: one starting at 3 on a
    // path of 10 begins with the width at 0.3.
    return brush->GetWidth(maxLength > 0 ? length / maxLength : 0);
}

void StrokeDisplay::AddVertex(float vx, float vy, float depth, float lift, float nx, float ny,
                              float nz, float u, float v) {
    const float vz = depth - lift;
    if (cursor < buffers.Vertices().size())
        buffers.SetVertex(cursor, {vx, vy, vz}, {nx, ny, nz}, {u, v});
    else
        buffers.AddVertex({vx, vy, vz}, {nx, ny, nz}, {u, v});
    // Depth is kept without the lift so that Relift can apply a new one. The turn of cosine 1 and
    // sine 0 means no bend; Rebuild replaces it on a curved surface.
    if (keepLifts) {
        if (cursor < lifts.size())
            lifts[cursor] = {vx, depth, 1, 0};
        else
            lifts.push_back({vx, depth, 1, 0});
    }
    ++cursor;
}

void StrokeDisplay::Reflect(Engine::Reflector& r) {
    r.Field("meshFilter", meshFilter);
    r.Field("meshRenderer", meshRenderer);
}

}  // namespace Tavi
