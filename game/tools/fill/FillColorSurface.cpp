/*
 * Keeps a square grid mesh whose vertices move to heights read from a shape texture once the brush
 * has touched them. Init fixes each vertex's x, z and target; DrawPoint passes the hit to the
 * painting camera and lifts vertices through Stamp, and Update settles them through AnimationMesh.
 * Both mark the cells they disturb, and RefreshMarked turns the marks into new faces and normals.
 * Heights live in the mesh and in pointY, so code that writes only the mesh must call
 * AdoptMeshHeights. The _Literal forms work over the whole grid and use the mesh's own normal
 * pass.
 */
#include "game/tools/fill/FillColorSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/decoration/BrushConfig.h"
#include "game/geometry/GeometryUtil.h"
#include "game/render/RenderCamera.h"
#include "game/tools/fill/FillManual.h"

namespace Tavi {

namespace {
// 100 vertices a side make 10,000 vertices and 99 x 99 = 9,801 cells of two triangles each.
constexpr int DEFAULT_VERTEX_SIZE = 100;
// Far beyond the tuning panel's range; keeps the grid's memory in bounds.
constexpr int MAX_VERTEX_SIZE = 1024;

int GridSize() {
    const int wanted = BrushConfig::Instance().VertexSize;
    // At least two vertices a side are needed: Init divides by size - 1.
    if (wanted >= 2 && wanted <= MAX_VERTEX_SIZE)
        return wanted;
    Engine::Log::Warning("FillColorSurface: VertexSize " + std::to_string(wanted) +
                         " is out of range; using " + std::to_string(DEFAULT_VERTEX_SIZE));
    return DEFAULT_VERTEX_SIZE;
}

// The weights add up to 1, so white gives 1 and thus a target of FillHeight; pure red gives 0.299.
float Luma(const Engine::Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

/// Grid cells from -half, widened by one so that every vertex the brush reaches is inside.
int CellBelow(float coordinate, float half, float cell, int size) {
    // A coordinate 3.4 cells from the edge gives 3 - 1 = 2. The clamp works on the float, before
    // the cast, because converting a float outside int's range is undefined.
    const float at = std::floor((coordinate + half) / cell) - 1;
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(size - 1)));
}

int CellAbove(float coordinate, float half, float cell, int size) {
    // The same 3.4 gives 4 + 1 = 5, clamped in the same way.
    const float at = std::ceil((coordinate + half) / cell) + 1;
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(size - 1)));
}
/// Four columns of the grid at once. Every operation rounds lane by lane as it does on one
/// float, so that the lanes give the same bits as the plain forms.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

// 1 for float and 4 for Float4.
template <class T>
constexpr std::size_t kLanes = sizeof(T) / sizeof(float);

/// The mask that comparing two T gives.
template <class T>
using MaskOf = std::conditional_t<std::is_same_v<T, float>, std::int32_t, Int4>;

// Copies bytes instead of casting the pointer, because a group may start at any column and need
// not be 16-byte aligned.
template <class T, class E>
T Load(const E* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <class T>
void Store(float* at, const T& v) {
    std::memcpy(at, &v, sizeof v);
}

/// The sum of the lanes: with masks of 0 and 1, how many are set.
std::int32_t Sum(std::int32_t lanes) {
    return lanes;
}
// Expects lanes of 0 or 1. A vector comparison gives -1 for true, so SettleRow first ANDs it with
// the painted flags, which are 0 or 1.
std::int32_t Sum(const Int4& lanes) {
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

float Sqrt(float v) {
    return std::sqrt(v);
}
Float4 Sqrt(const Float4& v) {
    return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
}

/// Calls kernel(column, Float4{}) four columns at a time over from..to (exclusive), then
/// kernel(column, float{}) for the columns left over.
template <class Kernel>
void InLanes(std::size_t from, std::size_t to, Kernel&& kernel) {
    // For 3 to 12 the groups start at 3 and 7, and column 11 is done alone, so no group reaches
    // past the end. The kernel's second argument carries only its type.
    std::size_t c = from;
    for (; c + 4 <= to; c += 4)
        kernel(c, Float4{});
    for (; c < to; ++c)
        kernel(c, 0.0f);
}

/// A vector per lane, by component.
template <class T>
struct Lanes3 {
    T x, y, z;
};

template <class T>
Lanes3<T> operator-(const Lanes3<T>& a, const Lanes3<T>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// The cross product as the maths library spells it.
template <class T>
Lanes3<T> Cross(const Lanes3<T>& a, const Lanes3<T>& b) {
    // The y part uses only the x and z of its inputs. That is why BuildUpwardParts can compute it
    // once while heights keep changing.
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

/// As Vectors::Normalized: zero when the length is too small to divide by.
template <class T>
Lanes3<T> Normalized(const Lanes3<T>& v) {
    const T length = Sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // With Float4 the division runs in every lane, even where the length is zero; the mask then
    // replaces those results with zero.
    const auto keep = length > 1e-5f;
    return {keep ? v.x / length : T{}, keep ? v.y / length : T{}, keep ? v.z / length : T{}};
}

/// The grid's vertex positions by component, rows of `width`.
struct GridPoints {
    const float* x;
    const float* y;
    const float* z;
    std::size_t width;

    template <class T>
    Lanes3<T> At(std::size_t i) const {
        return {Load<T>(x + i), Load<T>(y + i), Load<T>(z + i)};
    }
};

/// The normals of the cell's triangles (b, t, b + 1) and (b + 1, t, t + 1), as the mesh's own
/// pass takes them, for the cells of `row` from column c on.
template <class T>
std::pair<Lanes3<T>, Lanes3<T>> CellFaces(const GridPoints& points, std::size_t row,
                                          std::size_t c) {
    // A row has one cell fewer than it has vertices, so c must stay below width - 1, or the b + 1
    // and t + 1 reads run into the next row.
    const std::size_t bottom = row * points.width + c;
    const std::size_t top = bottom + points.width;
    const auto b = points.At<T>(bottom);
    const auto b1 = points.At<T>(bottom + 1);
    const auto t = points.At<T>(top);
    const auto t1 = points.At<T>(top + 1);
    return {Cross(t - b, b1 - b), Cross(t - b1, t1 - b1)};
}

/// Writes the lanes as consecutive vectors.
void StoreInterleaved(Engine::Vector3* at, const Lanes3<float>& v) {
    *at = {v.x, v.y, v.z};
}
void StoreInterleaved(Engine::Vector3* at, const Lanes3<Float4>& v) {
    static_assert(sizeof(Engine::Vector3) == 3 * sizeof(float));
    // xyLow becomes x0 y0 x1 y1, xyHigh x2 y2 x3 y3 and zxy z1 z1 x2 y2. The three outputs then
    // read x0 y0 z0 x1, y1 z1 x2 y2 and z2 x3 y3 z3, which is four packed vectors.
    const Float4 xyLow = __builtin_shufflevector(v.x, v.y, 0, 4, 1, 5);
    const Float4 xyHigh = __builtin_shufflevector(v.x, v.y, 2, 6, 3, 7);
    const Float4 zxy = __builtin_shufflevector(v.z, xyHigh, 1, 1, 4, 5);
    const Float4 out[3] = {__builtin_shufflevector(xyLow, v.z, 0, 1, 4, 2),
                           __builtin_shufflevector(xyLow, zxy, 3, 4, 6, 7),
                           __builtin_shufflevector(v.z, xyHigh, 2, 6, 7, 3)};
    std::memcpy(static_cast<void*>(at), out, sizeof out);
}
}  // namespace

Engine::Mesh* FillColorSurface::Mesh() const {
    return grid.get();
}

void FillColorSurface::Init(Engine::Ref<RenderCamera> camera,
                            std::shared_ptr<Engine::Texture2D> shape) {
    renderCamera = camera;
    drawTexture = std::move(shape);
    filter = GetSceneObject().GetComponent<Engine::MeshFilter>();
    size = GridSize();
    // A row of size vertices has size - 1 gaps, so the grid measures CAKE_SIZE across.
    cellSize = CAKE_SIZE / static_cast<float>(size - 1);
    grid = GeometryUtil::CreatMesh(size, size, cellSize);
    grid->MarkDynamic();
    if (Engine::MeshFilter* meshFilter = filter.Get())
        meshFilter->SetSharedMesh(grid);
    const auto count = static_cast<std::size_t>(grid->VertexCount());
    fillActives.assign(count, false);
    // Repeats fillActives as 32-bit values that SettleRow can load four at a time; the two must
    // change together.
    activeLanes.assign(count, 0);
    ClearDirty();
    // Samples the shape at the vertices' grid places, so it has to come before the hidden ones are
    // moved away.
    targetHeights = CalculateHeights();
    std::vector<Engine::Vector3> positions = grid->Vertices();
    for (std::size_t i = 0; i < count; ++i) {
        // A target of exactly zero means outside the shape. These vertices all go to one point, so
        // a triangle with three hidden corners has no area.
        if (targetHeights[i] == 0)
            positions[i] = HIDDEN_VERTEX;
    }
    grid->SetVertices(positions);
    pointX.resize(count);
    pointY.resize(count);
    pointZ.resize(count);
    // Copied after the gathering and not changed later; the cached upward parts of the faces rely
    // on that.
    for (std::size_t i = 0; i < count; ++i) {
        pointX[i] = positions[i].x;
        pointZ[i] = positions[i].z;
    }
    const auto rows = static_cast<std::size_t>(std::max(size, 0));
    spanFrom.resize(rows);
    spanTo.resize(rows);
    const std::size_t cells = static_cast<std::size_t>(std::max(size - 1, 0)) *
                              static_cast<std::size_t>(std::max(size - 1, 0));
    for (FaceComponents* faces : {&lower, &upper}) {
        faces->x.assign(cells, 0);
        faces->y.assign(cells, 0);
        faces->z.assign(cells, 0);
    }
    // Needs the targets and painted flags set above, and fills pointY and the moving spans from
    // the mesh.
    AdoptMeshHeights();
    BuildIncidence();
    BuildUpwardParts();
    // The gathered vertices tilt the rim's normals; later stamps only refresh what they move.
    RecalculateAllNormals();
    // Bulge gives 2 * FillHeight where its curve gives 1. The box runs from HIDDEN_VERTEX.y to
    // that height, with their mean as centre and half their difference as extent, and so need not
    // follow each stamp.
    const float top = 2 * BrushConfig::Instance().FillHeight;
    grid->SetBounds(Engine::Bounds{{0, (top + HIDDEN_VERTEX.y) / 2, 0},
                                   {HALF_SIZE, (top - HIDDEN_VERTEX.y) / 2, HALF_SIZE}});
}

// Maps -CAKE_SIZE / 2 to 0, the centre to TEXTURE_SIZE / 2 and +CAKE_SIZE / 2 to TEXTURE_SIZE, one
// past the last pixel.
int FillColorSurface::PaintPixel(float coordinate) {
    return static_cast<int>((coordinate / CAKE_SIZE + 0.5f) * TEXTURE_SIZE);
}

std::vector<float> FillColorSurface::CalculateHeights() const {
    const std::vector<Engine::Vector3>& positions = grid->Vertices();
    std::vector<float> heights(positions.size(), 0.0f);
    const int halfWidth = drawTexture ? drawTexture->Width() / 2 : 0;
    const int halfHeight = drawTexture ? drawTexture->Height() / 2 : 0;
    const float fillHeight = BrushConfig::Instance().FillHeight;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Centres the shape on the canvas: a vertex at 0 gives TEXTURE_SIZE / 2 + halfWidth -
        // TEXTURE_SIZE / 2 = halfWidth, the middle of the shape. The grid's z runs along the
        // texture's y.
        const int x = PaintPixel(positions[i].x) + halfWidth - TEXTURE_SIZE / 2;
        const int y = PaintPixel(positions[i].z) + halfHeight - TEXTURE_SIZE / 2;
        const Engine::Color texel = GetTextureColor(x, y);
        // Passes any alpha above zero. Transparent samples keep height 0, and opaque black comes
        // to 0 as well, so Init hides both.
        if (texel.a >= std::numeric_limits<float>::denorm_min())
            heights[i] = Luma(texel) * fillHeight;
    }
    return heights;
}

// Outside the texture counts as transparent, so a shape smaller than the canvas ends at its own
// border.
Engine::Color FillColorSurface::GetTextureColor(int x, int y) const {
    if (!drawTexture || x < 0 || y < 0 || x >= drawTexture->Width() || y >= drawTexture->Height())
        return {0, 0, 0, 0};
    return drawTexture->GetPixel(x, y);
}

// Takes off the parent's local x and y: a hit at (3, 1) under a parent at (2, 0.5) becomes (1,
// 0.5). The result's y is then compared with the grid's z.
Engine::Vector2 FillColorSurface::LocalHit(const Engine::Vector2& worldHitPos) const {
    const Engine::Transform* parent = GetTransform().Parent();
    const Engine::Vector3 offset = parent ? parent->LocalPosition() : Engine::Vector3(0);
    return worldHitPos - Engine::Vector2(offset.x, offset.y);
}

// The argument is squared distance over squared radius, which saves a root: 0 at the brush's
// centre, 0.25 halfway out and 1 at the rim.
float FillColorSurface::Bulge(float squaredRatio) const {
    const BrushConfig& config = BrushConfig::Instance();
    return config.fillColorCurver.Evaluate(squaredRatio) * config.FillHeight * 2;
}

// Returns true only when the height changed, which tells DrawPoint to refresh normals. A vertex
// can also become painted without moving yet; Track has then counted it, and settling moves it
// later.
bool FillColorSurface::Stamp(int i, const Engine::Vector2& hitPos, float r2) {
    const auto k = static_cast<std::size_t>(i);
    const float dx = pointX[k] - hitPos.x;
    const float dz = pointZ[k] - hitPos.y;
    const float d2 = dx * dx + dz * dz;
    // Negated so that a NaN distance is refused too.
    if (!(d2 <= r2))
        return false;
    const float target = targetHeights[k];
    const float y = pointY[k];
    if (!(target > 0 && y >= 0))
        return false;
    // Taken before the flag and the height change, because Track compares the states before and
    // after the stamp.
    const bool wasMoving = fillActives[k] && y != target;
    fillActives[k] = true;
    activeLanes[k] = 1;
    const float b = Bulge(d2 / r2);
    float now = y;
    // A vertex at or above the bulge keeps its height. The target over FillHeight gives back the
    // shape's brightness: 0.15 over 0.2 is 0.75. Below JUMP_RATIO the vertex goes straight to its
    // target, otherwise up to the bulge, from which it settles.
    if (b > y) {
        now = target / BrushConfig::Instance().FillHeight < JUMP_RATIO ? target : b;
        if (now != y) {
            grid->EditVertices(k, k + 1)[k].y = now;
            pointY[k] = now;
        }
    }
    Track(k, wasMoving, now != target);
    return now != y;
}

// Keeps movingCount equal to the number of painted vertices off their target by counting changes
// of state only. A vertex that stops leaves the span as wide as it was; SettleRow narrows it on
// its next pass.
void FillColorSurface::Track(std::size_t k, bool wasMoving, bool isMoving) {
    if (isMoving == wasMoving)
        return;
    if (!isMoving) {
        --movingCount;
        return;
    }
    ++movingCount;
    const auto width = static_cast<std::size_t>(size);
    const std::size_t row = k / width;
    const auto column = static_cast<int>(k % width);
    spanFrom[row] = std::min(spanFrom[row], column);
    spanTo[row] = std::max(spanTo[row], column);
}

void FillColorSurface::AdoptMeshHeights() {
    const std::vector<Engine::Vector3>& positions = grid->Vertices();
    // The largest int and -1 make an empty span, and the first column tracked becomes both of its
    // ends through min and max.
    std::fill(spanFrom.begin(), spanFrom.end(), std::numeric_limits<int>::max());
    std::fill(spanTo.begin(), spanTo.end(), -1);
    movingCount = 0;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        pointY[k] = positions[k].y;
        Track(k, false, fillActives[k] && pointY[k] != targetHeights[k]);
    }
    // The cached faces came from the earlier heights.
    facesCurrent = false;
}

void FillColorSurface::DrawPoint(const Engine::Vector2& worldHitPos) {
    const Engine::Vector2 hitPos = LocalHit(worldHitPos);
    if (RenderCamera* painter = renderCamera.Get())
        painter->Draw(hitPos);
    // A NaN would pass through the clamp in CellBelow into a cast to int, which is undefined.
    if (!grid || !std::isfinite(hitPos.x) || !std::isfinite(hitPos.y))
        return;
    const float radius = BrushConfig::Instance().FillRadius;
    const float r2 = radius * radius;
    const float half = static_cast<float>(size - 1) * cellSize / 2;
    // Stamp uses the squared radius, which has no sign. The box must ignore the sign as well, or a
    // negative radius would turn it inside out.
    const float reach = std::abs(radius);
    const int i0 = CellBelow(hitPos.x - reach, half, cellSize, size);
    const int i1 = CellAbove(hitPos.x + reach, half, cellSize, size);
    const int j0 = CellBelow(hitPos.y - reach, half, cellSize, size);
    const int j1 = CellAbove(hitPos.y + reach, half, cellSize, size);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const int index = j * size + i;
            if (Stamp(index, hitPos, r2))
                MarkAround(index);
        }
    }
    // Neighbouring vertices share cells, so the refresh waits until the whole brush is marked.
    if (dirtyFirst <= dirtyLast)
        RefreshMarked();
}

// Tries every vertex and has the mesh recompute all normals, without marking cells. The cached
// faces miss the new heights, so clearing facesCurrent makes the next RefreshMarked compute them
// all.
void FillColorSurface::DrawPoint_Literal(const Engine::Vector2& worldHitPos) {
    const Engine::Vector2 hitPos = LocalHit(worldHitPos);
    if (RenderCamera* painter = renderCamera.Get())
        painter->Draw(hitPos);
    if (!grid)
        return;
    const float radius = BrushConfig::Instance().FillRadius;
    const float r2 = radius * radius;
    for (int i = 0; i < grid->VertexCount(); ++i)
        Stamp(i, hitPos, r2);
    grid->SetVertices(std::vector<Engine::Vector3>(grid->Vertices()));
    grid->RecalculateNormals();
    facesCurrent = false;
}

void FillColorSurface::AnimationMesh() {
    if (!grid || movingCount == 0)
        return;
    const float step = SETTLE_SPEED * Engine::Time::DeltaTime();
    int stillMoving = 0;
    for (int q = 0; q < size; ++q) {
        if (spanFrom[static_cast<std::size_t>(q)] <= spanTo[static_cast<std::size_t>(q)])
            stillMoving += SettleRow(q, step);
    }
    // SettleRow recounts each row it visits, and a skipped row has no moving vertex, so the sum is
    // the full count.
    movingCount = stillMoving;
    if (dirtyFirst <= dirtyLast)
        RefreshMarked();
}

// Moves the row's painted vertices by one step, narrows its span to those still off target and
// returns their number. The span must not be empty on entry.
int FillColorSurface::SettleRow(int q, float step) {
    const auto row = static_cast<std::size_t>(q);
    const std::size_t base = row * static_cast<std::size_t>(size);
    float* heights = pointY.data() + base;
    const float* targets = targetHeights.data() + base;
    const std::int32_t* painted = activeLanes.data() + base;
    int movedFirst = std::numeric_limits<int>::max();
    int movedLast = -1;
    int stillFirst = std::numeric_limits<int>::max();
    int stillLast = -1;
    int still = 0;
    InLanes(static_cast<std::size_t>(spanFrom[row]), static_cast<std::size_t>(spanTo[row]) + 1,
            [&](std::size_t c, auto lane) {
                using T = decltype(lane);
                const T y = Load<T>(heights + c);
                const T target = Load<T>(targets + c);
                const auto active = Load<MaskOf<T>>(painted + c);
                // MoveTowards, lane by lane, for the painted vertices only.
                const T up = T{} + step;
                // With a step of 0.05, height 0.10 and target 0.30 give 0.15. At 0.28 the gap of
                // 0.02 is within a step, so the target itself is taken. Landing on the exact value
                // matters, because comparing with the target decides whether a vertex still moves.
                const T d = target - y;
                const T towards = y + (d >= T{} ? up : -up);
                const T reached = ((d <= up) & (d >= -up)) ? target : towards;
                const T next = active ? reached : y;
                Store(heights + c, next);
                // Spans are kept to whole groups of lanes: wider only by what does not move.
                const int last = static_cast<int>(c + kLanes<T>) - 1;
                if (Sum(active & (next != y)) > 0) {
                    movedFirst = std::min(movedFirst, static_cast<int>(c));
                    movedLast = last;
                }
                if (const int moving = Sum(active & (next != target)); moving > 0) {
                    stillFirst = std::min(stillFirst, static_cast<int>(c));
                    stillLast = last;
                    still += moving;
                }
            });
    // When nothing is left moving these are the largest int and -1, and AnimationMesh skips the
    // row until Track opens it again.
    spanFrom[row] = stillFirst;
    spanTo[row] = stillLast;
    if (movedLast < 0)
        return still;
    // Asked for only once something moves, so that a still frame uploads nothing.
    const std::size_t first = base + static_cast<std::size_t>(movedFirst);
    const std::size_t end = base + static_cast<std::size_t>(movedLast) + 1;
    std::span<Engine::Vector3> positions = grid->EditVertices(first, end);
    // The span is indexed by the vertex's number in the whole mesh, not from first.
    for (std::size_t k = first; k < end; ++k)
        positions[k].y = pointY[k];
    // Vertices movedFirst to movedLast are corners of cells movedFirst - 1 to movedLast. The last
    // vertex column has no cell to its right, hence size - 2.
    MarkCells(q, std::max(movedFirst - 1, 0), std::min(movedLast, size - 2));
    return still;
}

// Expects a non-empty dirty range, and brings faces up to date first because the normals are
// summed from them.
void FillColorSurface::RefreshMarked() {
    const auto cells = static_cast<std::size_t>(size - 1);
    // After a whole-mesh change every cached face is stale. Unmarked vertices still need no new
    // normal, since the mesh's own pass has just set theirs.
    if (!facesCurrent) {
        for (std::size_t r = 0; r < cells; ++r)
            RefreshFaces(r, 0, cells);
        facesCurrent = true;
    } else {
        for (int r = dirtyFirst; r <= dirtyLast; ++r) {
            const auto at = static_cast<std::size_t>(r);
            if (dirtyFrom[at] <= dirtyTo[at])
                RefreshFaces(at, static_cast<std::size_t>(dirtyFrom[at]),
                             static_cast<std::size_t>(dirtyTo[at]) + 1);
        }
    }
    const auto width = static_cast<std::size_t>(size);
    // Cell row r has corners in vertex rows r and r + 1, so this runs one row past dirtyLast. A
    // vertex moved at row 5, column 7 marks cell rows 4 and 5, columns 6 to 7, and so refreshes
    // vertex rows 4 to 6, columns 6 to 8.
    for (int q = dirtyFirst; q <= dirtyLast + 1; ++q) {
        const auto [from, to] = DirtyColumnsOfVertexRow(q);
        if (to < from)
            continue;
        const std::size_t rowStart = static_cast<std::size_t>(q) * width;
        std::span<Engine::Vector3> out = grid->EditNormals(
            rowStart + static_cast<std::size_t>(from), rowStart + static_cast<std::size_t>(to) + 1);
        const auto edge = [&](int c) {
            out[rowStart + static_cast<std::size_t>(c)] =
                VertexNormal(rowStart + static_cast<std::size_t>(c));
        };
        // The grid's edge rows and columns have fewer faces; the inner vertices six, summed
        // lane by lane.
        if (q == 0 || q == size - 1) {
            for (int c = from; c <= to; ++c)
                edge(c);
            continue;
        }
        if (from == 0)
            edge(0);
        if (to == size - 1)
            edge(size - 1);
        const int inner0 = std::max(from, 1);
        const int inner1 = std::min(to, size - 2);
        if (inner0 <= inner1)
            RefreshInnerNormals(static_cast<std::size_t>(q), static_cast<std::size_t>(inner0),
                                static_cast<std::size_t>(inner1) + 1, out);
    }
    // Marks lie only inside this range, so resetting these rows clears them all.
    for (int r = dirtyFirst; r <= dirtyLast; ++r) {
        dirtyFrom[static_cast<std::size_t>(r)] = std::numeric_limits<int>::max();
        dirtyTo[static_cast<std::size_t>(r)] = -1;
    }
    dirtyFirst = size;
    dirtyLast = -1;
}

// Computes the parts of faces and normal sums that depend on x and z alone. Later refreshes reuse
// them, so this has to run again if a vertex's x or z ever changes.
void FillColorSurface::BuildUpwardParts() {
    const auto width = static_cast<std::size_t>(size);
    const GridPoints points{pointX.data(), pointY.data(), pointZ.data(), width};
    for (std::size_t row = 0; row + 1 < width; ++row) {
        const std::size_t cell = row * (width - 1);
        InLanes(0, width - 1, [&](std::size_t c, auto lane) {
            const auto [a, b] = CellFaces<decltype(lane)>(points, row, c);
            Store(&lower.y[cell + c], a.y);
            Store(&upper.y[cell + c], b.y);
        });
    }
    // Vertices on the grid's edge keep 0 here, because VertexNormal sums theirs.
    upwardSums.assign(width * width, 0);
    for (std::size_t q = 1; q + 1 < width; ++q) {
        // The first cells of the two cell rows that meet at vertex row q.
        const std::size_t below = (q - 1) * (width - 1);
        const std::size_t above = q * (width - 1);
        InLanes(1, width - 1, [&](std::size_t c, auto lane) {
            using T = decltype(lane);
            // In the order of RefreshInnerNormals.
            T sum{};
            sum = sum + Load<T>(&upper.y[below + c - 1]);
            sum = sum + Load<T>(&lower.y[below + c]);
            sum = sum + Load<T>(&upper.y[below + c]);
            sum = sum + Load<T>(&lower.y[above + c - 1]);
            sum = sum + Load<T>(&upper.y[above + c - 1]);
            sum = sum + Load<T>(&lower.y[above + c]);
            Store(&upwardSums[q * width + c], sum);
        });
    }
}

// Leaves the y parts as BuildUpwardParts stored them. The end column is exclusive and at most size
// - 1, the number of cells in a row.
void FillColorSurface::RefreshFaces(std::size_t row, std::size_t from, std::size_t to) {
    const auto width = static_cast<std::size_t>(size);
    const GridPoints points{pointX.data(), pointY.data(), pointZ.data(), width};
    const std::size_t cell = row * (width - 1);
    InLanes(from, to, [&](std::size_t c, auto lane) {
        const auto [a, b] = CellFaces<decltype(lane)>(points, row, c);
        Store(&lower.x[cell + c], a.x);
        Store(&lower.z[cell + c], a.z);
        Store(&upper.x[cell + c], b.x);
        Store(&upper.z[cell + c], b.z);
    });
}

// Valid only for rows and columns 1 to size - 2. At column 0, c - 1 would read the last cell of
// the row before.
void FillColorSurface::RefreshInnerNormals(std::size_t q, std::size_t from, std::size_t to,
                                           std::span<Engine::Vector3> out) {
    const auto width = static_cast<std::size_t>(size);
    const std::size_t below = (q - 1) * (width - 1);
    const std::size_t above = q * (width - 1);
    const std::size_t rowStart = q * width;
    InLanes(from, to, [&](std::size_t c, auto lane) {
        using T = decltype(lane);
        // The six faces in the order the mesh's own pass adds them, so that the bits are the
        // same.
        T x{};
        T z{};
        const auto add = [&](const FaceComponents& f, std::size_t at) {
            x = x + Load<T>(&f.x[at]);
            z = z + Load<T>(&f.z[at]);
        };
        // The vertex is the top right corner of the first cell, top left of the second, bottom
        // right of the third and bottom left of the fourth. It belongs to one, two, two and one of
        // their triangles.
        add(upper, below + c - 1);
        add(lower, below + c);
        add(upper, below + c);
        add(lower, above + c - 1);
        add(upper, above + c - 1);
        add(lower, above + c);
        const Lanes3<T> sum{x, Load<T>(&upwardSums[rowStart + c]), z};
        StoreInterleaved(&out[rowStart + c], Normalized(sum));
    });
}

void FillColorSurface::AnimationMesh_Literal() {
    if (!grid)
        return;
    const float step = SETTLE_SPEED * Engine::Time::DeltaTime();
    // Works from the mesh's own vertices and bypasses pointY and the spans.
    std::vector<Engine::Vector3> positions = grid->Vertices();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (targetHeights[i] > 0 && fillActives[i])
            positions[i].y = Engine::Mathf::MoveTowards(positions[i].y, targetHeights[i], step);
    }
    grid->SetVertices(positions);
    grid->RecalculateNormals();
    // Keeps the fast form's heights and moving spans true, so both forms can follow each other.
    AdoptMeshHeights();
}

// Lists the triangles around each vertex in one packed array: those of vertex v lie from
// incidentStart[v] up to, but not including, incidentStart[v + 1]. Three vertices with 1, 3 and 2
// triangles give the starts 0, 1, 4, 6.
void FillColorSurface::BuildIncidence() {
    const std::vector<int>& triangles = grid->Triangles();
    const auto count = static_cast<std::size_t>(grid->VertexCount());
    incidentStart.assign(count + 1, 0);
    // Counted one slot ahead, so that the running sum below turns counts into starts.
    for (int index : triangles)
        ++incidentStart[static_cast<std::size_t>(index) + 1];
    for (std::size_t i = 0; i < count; ++i)
        incidentStart[i + 1] += incidentStart[i];
    incident.assign(triangles.size(), 0);
    std::vector<int> fill(incidentStart.begin(), incidentStart.end() - 1);
    // Triangles are entered in rising order, and VertexNormal adds them in that order; another
    // order could round differently.
    for (std::size_t t = 0; t < triangles.size() / 3; ++t) {
        for (std::size_t c = 0; c < 3; ++c) {
            const auto v = static_cast<std::size_t>(triangles[t * 3 + c]);
            incident[static_cast<std::size_t>(fill[v]++)] = static_cast<int>(t);
        }
    }
}

Engine::Vector3 FillColorSurface::Face(std::size_t triangle) const {
    // Each cell holds two triangles, its lower one first.
    const FaceComponents& f = triangle % 2 == 0 ? lower : upper;
    // Triangle 7, for example, is the upper one of cell 3.
    const std::size_t cell = triangle / 2;
    return {f.x[cell], f.y[cell], f.z[cell]};
}

// Adds the faces before normalising, so larger triangles weigh more. It takes any number of faces,
// which is what edge vertices need, but the cached faces must be current.
Engine::Vector3 FillColorSurface::VertexNormal(std::size_t i) const {
    Engine::Vector3 sum(0);
    for (int n = incidentStart[i]; n < incidentStart[i + 1]; ++n)
        sum += Face(static_cast<std::size_t>(incident[static_cast<std::size_t>(n)]));
    return Engine::Vectors::Normalized(sum);
}

// Sized by cell rows, one fewer than vertex rows. A first row of size and a last of -1 make the
// range empty, which callers test as dirtyFirst <= dirtyLast.
void FillColorSurface::ClearDirty() {
    const auto rows = static_cast<std::size_t>(std::max(size - 1, 0));
    dirtyFrom.assign(rows, std::numeric_limits<int>::max());
    dirtyTo.assign(rows, -1);
    dirtyFirst = size;
    dirtyLast = -1;
}

void FillColorSurface::MarkAround(int i) {
    // A vertex touches the cells left of, right of, below and above it.
    const int row = i / size;
    const int column = i % size;
    // With size 100, vertex 507 is row 5, column 7 and marks cell columns 6 and 7. The bounds drop
    // the missing side at the grid's edges.
    MarkCells(row, std::max(column - 1, 0), std::min(column, size - 2));
}

std::pair<int, int> FillColorSurface::DirtyColumnsOfVertexRow(int q) const {
    // Vertex row q is a corner of the cells of rows q - 1 and q.
    int from = std::numeric_limits<int>::max();
    int to = -1;
    for (int r = std::max(q - 1, dirtyFirst); r <= std::min(q, dirtyLast); ++r) {
        from = std::min(from, dirtyFrom[static_cast<std::size_t>(r)]);
        // The + 1 goes from a cell to its right-hand vertices. A row without marks gives 0 here
        // against the largest int in from, which the caller still sees as empty.
        to = std::max(to, dirtyTo[static_cast<std::size_t>(r)] + 1);
    }
    return {from, to};
}

void FillColorSurface::MarkCells(int vertexRow, int fromColumn, int toColumn) {
    // The cell rows below and above the vertex row.
    for (int r = std::max(vertexRow - 1, 0); r <= std::min(vertexRow, size - 2); ++r) {
        const auto at = static_cast<std::size_t>(r);
        // Each row keeps a single span, so cells between two distant marks are refreshed too; that
        // costs time but leaves the result the same.
        dirtyFrom[at] = std::min(dirtyFrom[at], fromColumn);
        dirtyTo[at] = std::max(dirtyTo[at], toColumn);
        dirtyFirst = std::min(dirtyFirst, r);
        dirtyLast = std::max(dirtyLast, r);
    }
}

void FillColorSurface::RecalculateAllNormals() {
    grid->RecalculateNormals();
    facesCurrent = false;
}

// Puts every vertex of the shape at its target at once, painted or not. Only the preview sprite is
// taken away at the end of the frame; the heights stay.
void FillColorSurface::ShowPreview() {
    if (!grid)
        return;
    std::vector<Engine::Vector3> positions = grid->Vertices();
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i].y = targetHeights[i] == 0 ? HIDDEN_VERTEX.y : targetHeights[i];
    grid->SetVertices(positions);
    RecalculateAllNormals();
    // Reads the heights back from the mesh, so it has to follow SetVertices. Painted vertices are
    // now on target, which leaves nothing to settle.
    AdoptMeshHeights();
    RenderCamera* painter = renderCamera.Get();
    Engine::SpriteRenderer* preview = painter ? painter->previewfillColor.Get() : nullptr;
    const Engine::Transform* parent = GetTransform().Parent();
    const FillManual* step = parent ? parent->GetSceneObject().GetComponent<FillManual>() : nullptr;
    if (!preview)
        return;
    if (step)
        preview->SetColor(step->CorrectColor());
    preview->GetSceneObject().SetActive(true);
    StartRoutine(HidePreviewAtEndOfFrame());
}

Engine::Routine FillColorSurface::HidePreviewAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    // Looked up again after the wait, since the camera or the sprite may have gone meanwhile.
    RenderCamera* painter = renderCamera.Get();
    if (Engine::SpriteRenderer* preview = painter ? painter->previewfillColor.Get() : nullptr)
        preview->GetSceneObject().SetActive(false);
}

int FillColorSurface::GetIndex(const Engine::Vector2& worldPosition) const {
    // The negated comparisons refuse NaN as well as points outside the square.
    if (size < 1 || !(std::abs(worldPosition.x) <= HALF_SIZE) ||
        !(std::abs(worldPosition.y) <= HALF_SIZE))
        return -1;
    // Splits the square into one strip per vertex. With size 100, vertex 50 lies at 50 / 99 =
    // 0.505 of the width, inside strip 50, which runs from 0.50 to 0.51. The far edge gives 100,
    // which the clamp brings back to 99.
    const float spacing = CAKE_SIZE / static_cast<float>(size);
    const int column =
        std::clamp(static_cast<int>((worldPosition.x + HALF_SIZE) / spacing), 0, size - 1);
    const int row =
        std::clamp(static_cast<int>((worldPosition.y + HALF_SIZE) / spacing), 0, size - 1);
    return column + row * size;
}

bool FillColorSurface::InSizeShape(const Engine::Vector2& worldPosition) const {
    const int index = GetIndex(worldPosition);
    // The size test also covers a call made before the heights are calculated.
    return index != -1 && static_cast<std::size_t>(index) < targetHeights.size() &&
           targetHeights[static_cast<std::size_t>(index)] > 0;
}

// Puts the camera's texture on the mesh, so that what DrawPoint paints shows on the surface. The
// camera comes from Init; without it the material keeps the texture it has.
void FillColorSurface::Start() {
    RenderCamera* painter = renderCamera.Get();
    auto* renderer = GetSceneObject().GetComponent<Engine::MeshRenderer>();
    if (painter && renderer) {
        if (std::shared_ptr<Engine::Material> material = renderer->Material())
            material->SetMainTexture(painter->RenderTexture());
    }
}

void FillColorSurface::Update() {
    AnimationMesh();
}

void FillColorSurface::Reflect(Engine::Reflector& r) {
    r.Field("filter", filter);
    r.Field("FillColor", FillColor);
}

}  // namespace Tavi
