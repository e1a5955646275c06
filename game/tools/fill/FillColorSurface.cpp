#include "game/tools/fill/FillColorSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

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
constexpr int DEFAULT_VERTEX_SIZE = 100;
// Far beyond the tuning panel's range; keeps the grid's memory in bounds.
constexpr int MAX_VERTEX_SIZE = 1024;

int GridSize() {
    const int wanted = BrushConfig::Instance().VertexSize;
    if (wanted >= 2 && wanted <= MAX_VERTEX_SIZE)
        return wanted;
    Engine::Log::Warning("FillColorSurface: VertexSize " + std::to_string(wanted) +
                         " is out of range; using " + std::to_string(DEFAULT_VERTEX_SIZE));
    return DEFAULT_VERTEX_SIZE;
}

float Luma(const Engine::Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

/// Grid cells from -half, widened by one so that every vertex the brush reaches is inside.
int CellBelow(float coordinate, float half, float cell, int size) {
    const float at = std::floor((coordinate + half) / cell) - 1;
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(size - 1)));
}

int CellAbove(float coordinate, float half, float cell, int size) {
    const float at = std::ceil((coordinate + half) / cell) + 1;
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(size - 1)));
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
    cellSize = CAKE_SIZE / static_cast<float>(size - 1);
    grid = GeometryUtil::CreatMesh(size, size, cellSize);
    grid->MarkDynamic();
    if (Engine::MeshFilter* meshFilter = filter.Get())
        meshFilter->SetSharedMesh(grid);
    const auto count = static_cast<std::size_t>(grid->VertexCount());
    fillActives.assign(count, false);
    isMoving.assign(count, false);
    moving.clear();
    ClearDirty();
    targetHeights = CalculateHeights();
    std::vector<Engine::Vector3> positions = grid->Vertices();
    for (std::size_t i = 0; i < count; ++i) {
        if (targetHeights[i] == 0)
            positions[i] = HIDDEN_VERTEX;
    }
    grid->SetVertices(positions);
    BuildIncidence();
    // The gathered vertices tilt the rim's normals; later stamps only refresh what they move.
    RecalculateAllNormals();
    const float top = 2 * BrushConfig::Instance().FillHeight;
    grid->SetBounds(Engine::Bounds{{0, (top + HIDDEN_VERTEX.y) / 2, 0},
                                   {HALF_SIZE, (top - HIDDEN_VERTEX.y) / 2, HALF_SIZE}});
}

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
        const int x = PaintPixel(positions[i].x) + halfWidth - TEXTURE_SIZE / 2;
        const int y = PaintPixel(positions[i].z) + halfHeight - TEXTURE_SIZE / 2;
        const Engine::Color texel = GetTextureColor(x, y);
        if (texel.a >= std::numeric_limits<float>::denorm_min())
            heights[i] = Luma(texel) * fillHeight;
    }
    return heights;
}

Engine::Color FillColorSurface::GetTextureColor(int x, int y) const {
    if (!drawTexture || x < 0 || y < 0 || x >= drawTexture->Width() || y >= drawTexture->Height())
        return {0, 0, 0, 0};
    return drawTexture->GetPixel(x, y);
}

Engine::Vector2 FillColorSurface::LocalHit(const Engine::Vector2& worldHitPos) const {
    const Engine::Transform* parent = GetTransform().Parent();
    const Engine::Vector3 offset = parent ? parent->LocalPosition() : Engine::Vector3(0);
    return worldHitPos - Engine::Vector2(offset.x, offset.y);
}

float FillColorSurface::Bulge(float squaredRatio) const {
    const BrushConfig& config = BrushConfig::Instance();
    return config.fillColorCurver.Evaluate(squaredRatio) * config.FillHeight * 2;
}

bool FillColorSurface::Stamp(int i, const Engine::Vector2& hitPos, float r2) {
    const auto k = static_cast<std::size_t>(i);
    const Engine::Vector3 v = grid->Vertices()[k];
    const float dx = v.x - hitPos.x;
    const float dz = v.z - hitPos.y;
    const float d2 = dx * dx + dz * dz;
    if (!(d2 <= r2))
        return false;
    const float target = targetHeights[k];
    if (!(target > 0 && v.y >= 0))
        return false;
    fillActives[k] = true;
    const float b = Bulge(d2 / r2);
    bool moved = false;
    if (b > v.y) {
        const float y = target / BrushConfig::Instance().FillHeight < JUMP_RATIO ? target : b;
        moved = y != v.y;
        if (moved)
            grid->EditVertices()[k].y = y;
    }
    Track(i);
    return moved;
}

void FillColorSurface::Track(int i) {
    const auto k = static_cast<std::size_t>(i);
    if (!isMoving[k] && grid->Vertices()[k].y != targetHeights[k]) {
        isMoving[k] = true;
        moving.push_back(i);
    }
}

void FillColorSurface::DrawPoint(const Engine::Vector2& worldHitPos) {
    const Engine::Vector2 hitPos = LocalHit(worldHitPos);
    if (RenderCamera* painter = renderCamera.Get())
        painter->Draw(hitPos);
    if (!grid || !std::isfinite(hitPos.x) || !std::isfinite(hitPos.y))
        return;
    const float radius = BrushConfig::Instance().FillRadius;
    const float r2 = radius * radius;
    const float half = static_cast<float>(size - 1) * cellSize / 2;
    const float reach = std::abs(radius);
    const int i0 = CellBelow(hitPos.x - reach, half, cellSize, size);
    const int i1 = CellAbove(hitPos.x + reach, half, cellSize, size);
    const int j0 = CellBelow(hitPos.y - reach, half, cellSize, size);
    const int j1 = CellAbove(hitPos.y + reach, half, cellSize, size);
    bool changed = false;
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const int index = j * size + i;
            if (Stamp(index, hitPos, r2)) {
                MarkAround(index);
                changed = true;
            }
        }
    }
    if (changed)
        RecalculateMarkedNormals();
}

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
    if (!grid || moving.empty())
        return;
    if (moving.size() * DENSE_SHARE >= isMoving.size()) {
        SettleDense();
        return;
    }
    const float step = SETTLE_SPEED * Engine::Time::DeltaTime();
    std::span<Engine::Vector3> positions;
    for (std::size_t k = 0; k < moving.size();) {
        const int i = moving[k];
        const auto at = static_cast<std::size_t>(i);
        const float y = grid->Vertices()[at].y;
        const float next = Engine::Mathf::MoveTowards(y, targetHeights[at], step);
        if (next != y) {
            // Asked for only now, so that a frame in which nothing moves uploads nothing.
            if (positions.empty())
                positions = grid->EditVertices();
            positions[at].y = next;
            MarkAround(i);
        }
        if (next == targetHeights[at]) {
            isMoving[at] = false;
            moving[k] = moving.back();
            moving.pop_back();
        } else {
            ++k;
        }
    }
    if (dirtyFirst <= dirtyLast)
        RecalculateMarkedNormals();
}

void FillColorSurface::SettleDense() {
    const float step = SETTLE_SPEED * Engine::Time::DeltaTime();
    // In the grid's order, which the memory follows; the list is made again in that order.
    if (!std::is_sorted(moving.begin(), moving.end()))
        std::sort(moving.begin(), moving.end());
    const std::vector<Engine::Vector3>& current = grid->Vertices();
    // Asked for only once something moves, so that a still frame uploads nothing.
    std::span<Engine::Vector3> positions;
    bool moved = false;
    std::size_t kept = 0;
    for (const int i : moving) {
        const auto at = static_cast<std::size_t>(i);
        const float y = current[at].y;
        const float target = targetHeights[at];
        // MoveTowards, spelled out so that the loop stays in one piece.
        const float next =
            std::fabs(target - y) <= step ? target : y + Engine::Mathf::Sign(target - y) * step;
        if (next != y) {
            if (positions.empty())
                positions = grid->EditVertices();
            positions[at].y = next;
            const auto row = static_cast<std::size_t>(i / size);
            const int column = i % size;
            movedFrom[row] = std::min(movedFrom[row], column);
            movedTo[row] = std::max(movedTo[row], column);
            moved = true;
        }
        if (next == target)
            isMoving[at] = false;
        else
            moving[kept++] = i;
    }
    moving.resize(kept);
    if (!moved)
        return;
    if (!facesCurrent) {
        RefreshFaceRows(0, size - 2);
        facesCurrent = true;
    }
    RefreshMovedRows();
}

void FillColorSurface::RefreshFaceRows(int fromRow, int toRow) {
    const std::vector<Engine::Vector3>& v = grid->Vertices();
    const auto width = static_cast<std::size_t>(size);
    faceNormals.resize(2 * (width - 1) * (width - 1));
    for (int r = fromRow; r <= toRow; ++r) {
        const std::size_t row = static_cast<std::size_t>(r);
        Engine::Vector3* face = faceNormals.data() + 2 * row * (width - 1);
        for (std::size_t c = 0; c + 1 < width; ++c, face += 2) {
            // The cell's triangles (b, t, b + 1) and (b + 1, t, t + 1), as FaceNormal takes them.
            const Engine::Vector3& b = v[row * width + c];
            const Engine::Vector3& b1 = v[row * width + c + 1];
            const Engine::Vector3& t = v[(row + 1) * width + c];
            const Engine::Vector3& t1 = v[(row + 1) * width + c + 1];
            face[0] = glm::cross(t - b, b1 - b);
            face[1] = glm::cross(t - b1, t1 - b1);
        }
    }
}

void FillColorSurface::RefreshMovedRows() {
    // The cells around each moved span, as MarkAround widens them vertex by vertex.
    for (int q = 0; q < size; ++q) {
        const auto row = static_cast<std::size_t>(q);
        if (movedTo[row] < 0)
            continue;
        const int from = std::max(movedFrom[row] - 1, 0);
        const int to = std::min(movedTo[row], size - 2);
        MarkCells(q, from, to);
        movedFrom[row] = std::numeric_limits<int>::max();
        movedTo[row] = -1;
    }
    const std::vector<Engine::Vector3>& v = grid->Vertices();
    const auto width = static_cast<std::size_t>(size);
    const std::size_t cells = width - 1;
    for (int r = dirtyFirst; r <= dirtyLast; ++r) {
        const auto row = static_cast<std::size_t>(r);
        const auto at = static_cast<std::size_t>(r);
        Engine::Vector3* face = faceNormals.data() + 2 * row * cells;
        for (int column = dirtyFrom[at]; column <= dirtyTo[at]; ++column) {
            const auto c = static_cast<std::size_t>(column);
            // The cell's triangles (b, t, b + 1) and (b + 1, t, t + 1), as FaceNormal takes them.
            const Engine::Vector3& b = v[row * width + c];
            const Engine::Vector3& b1 = v[row * width + c + 1];
            const Engine::Vector3& t = v[(row + 1) * width + c];
            const Engine::Vector3& t1 = v[(row + 1) * width + c + 1];
            face[2 * c] = glm::cross(t - b, b1 - b);
            face[2 * c + 1] = glm::cross(t - b1, t1 - b1);
        }
    }
    std::span<Engine::Vector3> out = grid->EditNormals();
    sumX.resize(width);
    sumY.resize(width);
    sumZ.resize(width);
    for (int q = dirtyFirst; q <= dirtyLast + 1; ++q) {
        const auto [from, to] = DirtyColumnsOfVertexRow(q);
        if (to < from)
            continue;
        const auto row = static_cast<std::size_t>(q);
        const std::size_t rowStart = row * width;
        if (q == 0 || q == size - 1) {
            for (int c = from; c <= to; ++c)
                out[rowStart + static_cast<std::size_t>(c)] =
                    VertexNormal(rowStart + static_cast<std::size_t>(c));
            continue;
        }
        // The grid's edge columns have fewer faces; the inner ones six, summed in the order
        // the mesh's own pass adds them so that the bits are the same.
        const auto inner0 = static_cast<std::size_t>(std::max(from, 1));
        const auto inner1 = static_cast<std::size_t>(std::min(to, size - 2));
        if (from == 0)
            out[rowStart] = VertexNormal(rowStart);
        if (to == size - 1)
            out[rowStart + width - 1] = VertexNormal(rowStart + width - 1);
        const Engine::Vector3* below = faceNormals.data() + 2 * (row - 1) * cells;
        const Engine::Vector3* above = faceNormals.data() + 2 * row * cells;
        for (std::size_t c = inner0; c <= inner1; ++c) {
            Engine::Vector3 sum(0);
            sum += below[2 * (c - 1) + 1];
            sum += below[2 * c];
            sum += below[2 * c + 1];
            sum += above[2 * (c - 1)];
            sum += above[2 * (c - 1) + 1];
            sum += above[2 * c];
            sumX[c] = sum.x;
            sumY[c] = sum.y;
            sumZ[c] = sum.z;
        }
        if (inner0 <= inner1)
            NormalizeSums(inner0, inner1 + 1, out.subspan(rowStart));
    }
    for (int r = dirtyFirst; r <= dirtyLast; ++r) {
        dirtyFrom[static_cast<std::size_t>(r)] = std::numeric_limits<int>::max();
        dirtyTo[static_cast<std::size_t>(r)] = -1;
    }
    dirtyFirst = size;
    dirtyLast = -1;
}

void FillColorSurface::NormalizeSums(std::size_t from, std::size_t to,
                                     std::span<Engine::Vector3> row) {
    // Four at a time: square roots and divisions round as they do one by one.
    using Float4 = float __attribute__((vector_size(16)));
    using Int4 = int __attribute__((vector_size(16)));
    std::size_t c = from;
    for (; c + 4 <= to; c += 4) {
        Float4 x, y, z;
        std::memcpy(&x, &sumX[c], sizeof x);
        std::memcpy(&y, &sumY[c], sizeof y);
        std::memcpy(&z, &sumZ[c], sizeof z);
        const Float4 squared = x * x + y * y + z * z;
        const Float4 length = {std::sqrt(squared[0]), std::sqrt(squared[1]), std::sqrt(squared[2]),
                               std::sqrt(squared[3])};
        const Int4 keep = length > 1e-5f;
        const Float4 zero = {0, 0, 0, 0};
        const Float4 nx = keep ? x / length : zero;
        const Float4 ny = keep ? y / length : zero;
        const Float4 nz = keep ? z / length : zero;
        for (int k = 0; k < 4; ++k)
            row[c + static_cast<std::size_t>(k)] = {nx[k], ny[k], nz[k]};
    }
    for (; c < to; ++c)
        row[c] = Engine::Vectors::Normalized({sumX[c], sumY[c], sumZ[c]});
}

void FillColorSurface::AnimationMesh_Literal() {
    if (!grid)
        return;
    const float step = SETTLE_SPEED * Engine::Time::DeltaTime();
    std::vector<Engine::Vector3> positions = grid->Vertices();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (targetHeights[i] > 0 && fillActives[i])
            positions[i].y = Engine::Mathf::MoveTowards(positions[i].y, targetHeights[i], step);
    }
    grid->SetVertices(positions);
    grid->RecalculateNormals();
    facesCurrent = false;
    // Keeps the fast form's list of moving vertices true, so both forms can follow each other.
    moving.clear();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        isMoving[i] = fillActives[i] && positions[i].y != targetHeights[i];
        if (isMoving[i])
            moving.push_back(static_cast<int>(i));
    }
}

void FillColorSurface::BuildIncidence() {
    const std::vector<int>& triangles = grid->Triangles();
    const auto count = static_cast<std::size_t>(grid->VertexCount());
    incidentStart.assign(count + 1, 0);
    for (int index : triangles)
        ++incidentStart[static_cast<std::size_t>(index) + 1];
    for (std::size_t i = 0; i < count; ++i)
        incidentStart[i + 1] += incidentStart[i];
    incident.assign(triangles.size(), 0);
    std::vector<int> fill(incidentStart.begin(), incidentStart.end() - 1);
    for (std::size_t t = 0; t < triangles.size() / 3; ++t) {
        for (std::size_t c = 0; c < 3; ++c) {
            const auto v = static_cast<std::size_t>(triangles[t * 3 + c]);
            incident[static_cast<std::size_t>(fill[v]++)] = static_cast<int>(t);
        }
    }
}

Engine::Vector3 FillColorSurface::FaceNormal(std::size_t triangle) const {
    // The same expression as the mesh's own recalculation, so that both give the same bits.
    const std::vector<Engine::Vector3>& v = grid->Vertices();
    const std::vector<int>& triangles = grid->Triangles();
    const std::size_t t = triangle * 3;
    const Engine::Vector3& a = v[static_cast<std::size_t>(triangles[t])];
    const Engine::Vector3& b = v[static_cast<std::size_t>(triangles[t + 1])];
    const Engine::Vector3& c = v[static_cast<std::size_t>(triangles[t + 2])];
    return glm::cross(b - a, c - a);
}

Engine::Vector3 FillColorSurface::VertexNormal(std::size_t i) const {
    Engine::Vector3 sum(0);
    for (int n = incidentStart[i]; n < incidentStart[i + 1]; ++n)
        sum += faceNormals[static_cast<std::size_t>(incident[static_cast<std::size_t>(n)])];
    return Engine::Vectors::Normalized(sum);
}

void FillColorSurface::ClearDirty() {
    const auto rows = static_cast<std::size_t>(std::max(size - 1, 0));
    dirtyFrom.assign(rows, std::numeric_limits<int>::max());
    dirtyTo.assign(rows, -1);
    dirtyFirst = size;
    dirtyLast = -1;
    movedFrom.assign(static_cast<std::size_t>(std::max(size, 0)), std::numeric_limits<int>::max());
    movedTo.assign(static_cast<std::size_t>(std::max(size, 0)), -1);
}

void FillColorSurface::MarkAround(int i) {
    // The grid's cell (row, column) holds faces 2 (row (size - 1) + column) and the next; a
    // vertex touches the cells left of, right of, below and above it.
    const int row = i / size;
    const int column = i % size;
    MarkCells(row, std::max(column - 1, 0), std::min(column, size - 2));
}

std::pair<int, int> FillColorSurface::DirtyColumnsOfVertexRow(int q) const {
    // Vertex row q is a corner of the cells of rows q - 1 and q.
    int from = std::numeric_limits<int>::max();
    int to = -1;
    for (int r = std::max(q - 1, dirtyFirst); r <= std::min(q, dirtyLast); ++r) {
        from = std::min(from, dirtyFrom[static_cast<std::size_t>(r)]);
        to = std::max(to, dirtyTo[static_cast<std::size_t>(r)] + 1);
    }
    return {from, to};
}

void FillColorSurface::MarkCells(int vertexRow, int fromColumn, int toColumn) {
    // The cell rows below and above the vertex row.
    for (int r = std::max(vertexRow - 1, 0); r <= std::min(vertexRow, size - 2); ++r) {
        const auto at = static_cast<std::size_t>(r);
        dirtyFrom[at] = std::min(dirtyFrom[at], fromColumn);
        dirtyTo[at] = std::max(dirtyTo[at], toColumn);
        dirtyFirst = std::min(dirtyFirst, r);
        dirtyLast = std::max(dirtyLast, r);
    }
}

void FillColorSurface::RecalculateMarkedNormals() {
    const auto cells = static_cast<std::size_t>(size - 1);
    if (!facesCurrent) {
        faceNormals.resize(grid->Triangles().size() / 3);
        for (std::size_t t = 0; t < faceNormals.size(); ++t)
            faceNormals[t] = FaceNormal(t);
        facesCurrent = true;
    } else {
        for (int r = dirtyFirst; r <= dirtyLast; ++r) {
            const auto at = static_cast<std::size_t>(r);
            for (int c = dirtyFrom[at]; c <= dirtyTo[at]; ++c) {
                const std::size_t face = 2 * (at * cells + static_cast<std::size_t>(c));
                faceNormals[face] = FaceNormal(face);
                faceNormals[face + 1] = FaceNormal(face + 1);
            }
        }
    }
    // Vertex row q is a corner of the cells of rows q - 1 and q.
    std::span<Engine::Vector3> out = grid->EditNormals();
    for (int q = dirtyFirst; q <= dirtyLast + 1; ++q) {
        const auto [from, to] = DirtyColumnsOfVertexRow(q);
        const std::size_t rowStart = static_cast<std::size_t>(q) * static_cast<std::size_t>(size);
        for (int c = from; c <= to; ++c) {
            const std::size_t v = rowStart + static_cast<std::size_t>(c);
            out[v] = VertexNormal(v);
        }
    }
    for (int r = dirtyFirst; r <= dirtyLast; ++r) {
        dirtyFrom[static_cast<std::size_t>(r)] = std::numeric_limits<int>::max();
        dirtyTo[static_cast<std::size_t>(r)] = -1;
    }
    dirtyFirst = size;
    dirtyLast = -1;
}

void FillColorSurface::RecalculateAllNormals() {
    grid->RecalculateNormals();
    facesCurrent = false;
}

void FillColorSurface::ShowPreview() {
    if (!grid)
        return;
    std::vector<Engine::Vector3> positions = grid->Vertices();
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i].y = targetHeights[i] == 0 ? HIDDEN_VERTEX.y : targetHeights[i];
    grid->SetVertices(positions);
    RecalculateAllNormals();
    moving.clear();
    std::fill(isMoving.begin(), isMoving.end(), false);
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
    RenderCamera* painter = renderCamera.Get();
    if (Engine::SpriteRenderer* preview = painter ? painter->previewfillColor.Get() : nullptr)
        preview->GetSceneObject().SetActive(false);
}

int FillColorSurface::GetIndex(const Engine::Vector2& worldPosition) const {
    if (size < 1 || !(std::abs(worldPosition.x) <= HALF_SIZE) ||
        !(std::abs(worldPosition.y) <= HALF_SIZE))
        return -1;
    const float spacing = CAKE_SIZE / static_cast<float>(size);
    const int column =
        std::clamp(static_cast<int>((worldPosition.x + HALF_SIZE) / spacing), 0, size - 1);
    const int row =
        std::clamp(static_cast<int>((worldPosition.y + HALF_SIZE) / spacing), 0, size - 1);
    return column + row * size;
}

bool FillColorSurface::InSizeShape(const Engine::Vector2& worldPosition) const {
    const int index = GetIndex(worldPosition);
    return index != -1 && static_cast<std::size_t>(index) < targetHeights.size() &&
           targetHeights[static_cast<std::size_t>(index)] > 0;
}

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
