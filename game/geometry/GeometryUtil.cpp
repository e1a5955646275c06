/*
 * Builds a flat grid mesh in three steps: the size check, the vertices, then the triangles.
 * FillVertices lays the vertices out row by row, and FillTriangles computes its indices from that
 * same order, so the two must change together. Both divide or count by one less than the width and
 * height and rely on IsBuildable having refused anything below 2.
 */
#include "game/geometry/GeometryUtil.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace Tavi {

namespace {
// Far beyond any relief the fill tool deforms; keeps indices and memory in bounds.
constexpr std::int64_t MAX_VERTICES = std::int64_t{1} << 22;

// Widened to 64 bits before multiplying: 65536 x 65536 would overflow an int. The limit is 4194304
// vertices, so 2048 x 2048 is just accepted.
bool IsBuildable(int width, int height) {
    if (width >= 2 && height >= 2 && std::int64_t{width} * height <= MAX_VERTICES) {
        return true;
    }
    Engine::Log::Warning("GeometryUtil.CreatMesh: cannot build a grid of " + std::to_string(width) +
                         " x " + std::to_string(height) + " vertices");
    return false;
}

void FillVertices(Engine::Mesh& mesh, int width, int height, float cellSize) {
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector2> uvs;
    positions.reserve(count);
    uvs.reserve(count);
    // There is one cell fewer than vertices: 3 vertices with a cell size of 2 span 4, so x runs
    // -2, 0, 2 and the grid is centred.
    const float halfWidth = static_cast<float>(width - 1) * cellSize / 2;
    const float halfHeight = static_cast<float>(height - 1) * cellSize / 2;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            positions.emplace_back(static_cast<float>(i) * cellSize - halfWidth, 0.0f,
                                   static_cast<float>(j) * cellSize - halfHeight);
            // Dividing by one less than the count puts the last vertex exactly on 1: three
            // vertices get 0, 0.5 and 1.
            uvs.emplace_back(static_cast<float>(i) / static_cast<float>(width - 1),
                             static_cast<float>(j) / static_cast<float>(height - 1));
        }
    }
    mesh.SetVertices(positions);
    mesh.SetNormals(std::vector<Engine::Vector3>(count, Engine::Vectors::Up));
    mesh.SetUv(uvs);
}

void FillTriangles(Engine::Mesh& mesh, int width, int height) {
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(width - 1) * static_cast<std::size_t>(height - 1) *
                      6);
    for (int j = 0; j + 1 < height; ++j) {
        for (int i = 0; i + 1 < width; ++i) {
            // `b` is the cell's corner in row j and `t` the one above it in the next row. In a
            // grid 3 wide, cell i = 0, j = 1 has b = 3 and t = 6, giving the triangles 3, 6, 4 and
            // 4, 6, 7. Both wind the same way; swapping two indices would turn a triangle's face
            // over.
            const int b = j * width + i;
            const int t = b + width;
            triangles.insert(triangles.end(), {b, t, b + 1, b + 1, t, t + 1});
        }
    }
    mesh.SetTriangles(triangles);
}
}  // namespace

std::shared_ptr<Engine::Mesh> GeometryUtil::CreatMesh(int VetexWidth, int VetexHeigth,
                                                      float cellSize) {
    auto mesh = std::make_shared<Engine::Mesh>();
    if (!IsBuildable(VetexWidth, VetexHeigth)) {
        // A refused size still returns a mesh object, so the caller gets an empty mesh and not a
        // null pointer.
        return mesh;
    }
    FillVertices(*mesh, VetexWidth, VetexHeigth, cellSize);
    FillTriangles(*mesh, VetexWidth, VetexHeigth);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace Tavi
