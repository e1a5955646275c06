#include "game/geometry/GeometryUtil.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace Tavi {

namespace {
// Far beyond any relief the fill tool deforms; keeps indices and memory in bounds.
constexpr std::int64_t MAX_VERTICES = std::int64_t{1} << 22;

bool IsBuildable(int width, int height) {
    if (width >= 2 && height >= 2 && std::int64_t{width} * height <= MAX_VERTICES) {
        return true;
    }
    Engine::Log::Warning("GeometryUtil.CreatMesh: cannot build a grid of " + std::to_string(width) +
                         " x " + std::to_string(height) + " vertices");
    return false;
}

void AddVertices(MeshData& mesh, int width, int height, float cellSize) {
    const float halfWidth = static_cast<float>(width - 1) * cellSize / 2;
    const float halfHeight = static_cast<float>(height - 1) * cellSize / 2;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            mesh.positions.emplace_back(static_cast<float>(i) * cellSize - halfWidth, 0.0f,
                                        static_cast<float>(j) * cellSize - halfHeight);
            mesh.normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh.uvs.emplace_back(static_cast<float>(i) / static_cast<float>(width - 1),
                                  static_cast<float>(j) / static_cast<float>(height - 1));
        }
    }
}

void AddTriangles(MeshData& mesh, int width, int height) {
    const auto w = static_cast<std::uint32_t>(width);
    for (int j = 0; j + 1 < height; ++j) {
        for (int i = 0; i + 1 < width; ++i) {
            const std::uint32_t b =
                static_cast<std::uint32_t>(j) * w + static_cast<std::uint32_t>(i);
            const std::uint32_t t = b + w;
            mesh.indices.insert(mesh.indices.end(), {b, t, b + 1, b + 1, t, t + 1});
        }
    }
}
}  // namespace

MeshData GeometryUtil::CreatMesh(int VetexWidth, int VetexHeigth, float cellSize) {
    MeshData mesh;
    if (!IsBuildable(VetexWidth, VetexHeigth)) {
        return mesh;
    }
    const auto vertexCount = static_cast<std::size_t>(VetexWidth) * VetexHeigth;
    mesh.positions.reserve(vertexCount);
    mesh.normals.reserve(vertexCount);
    mesh.uvs.reserve(vertexCount);
    mesh.indices.reserve(static_cast<std::size_t>(VetexWidth - 1) * (VetexHeigth - 1) * 6);
    AddVertices(mesh, VetexWidth, VetexHeigth, cellSize);
    AddTriangles(mesh, VetexWidth, VetexHeigth);
    return mesh;
}

}  // namespace Tavi
