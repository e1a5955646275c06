#include "game/geometry/GeometryUtil.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

namespace Tavi {
namespace {

TEST(GeometryUtil, TwoByTwoGridIsOneCentredCell) {
    const MeshData mesh = GeometryUtil::CreatMesh(2, 2, 1);
    EXPECT_EQ(mesh.positions,
              (std::vector<Engine::Vector3>{
                  {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}}));
    EXPECT_EQ(mesh.uvs, (std::vector<Engine::Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(mesh.normals, std::vector<Engine::Vector3>(4, {0, 1, 0}));
}

TEST(GeometryUtil, VerticesRunAlongRowsAndCellsAlongTheGrid) {
    const int w = 4;
    const int h = 3;
    const float cell = 0.5f;
    const MeshData mesh = GeometryUtil::CreatMesh(w, h, cell);
    ASSERT_EQ(mesh.positions.size(), static_cast<std::size_t>(w * h));
    ASSERT_EQ(mesh.indices.size(), static_cast<std::size_t>((w - 1) * (h - 1) * 6));
    // Vertex (i, j) sits at index j * w + i.
    const auto& corner = mesh.positions[1 * w + 2];
    EXPECT_FLOAT_EQ(corner.x, 2 * cell - (w - 1) * cell / 2);
    EXPECT_FLOAT_EQ(corner.z, 1 * cell - (h - 1) * cell / 2);
    EXPECT_FLOAT_EQ(mesh.uvs[1 * w + 2].x, 2.0f / (w - 1));
    EXPECT_FLOAT_EQ(mesh.uvs[1 * w + 2].y, 1.0f / (h - 1));
    // Second cell of the second row: b = 1 * w + 1, t = b + w.
    const std::size_t cellIndex = (1 * (w - 1) + 1) * 6;
    const std::uint32_t b = 1 * w + 1;
    const std::uint32_t t = b + w;
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.indices.begin() + cellIndex,
                                         mesh.indices.begin() + cellIndex + 6),
              (std::vector<std::uint32_t>{b, t, b + 1, b + 1, t, t + 1}));
}

TEST(GeometryUtil, GridsTooSmallOrTooLargeAreEmptyWithAWarning) {
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1, 5}, {5, 0}, {-3, 4}, {1 << 16, 1 << 16}}) {
        Engine::LogCapture capture;
        const MeshData mesh = GeometryUtil::CreatMesh(w, h, 1);
        EXPECT_TRUE(mesh.positions.empty() && mesh.indices.empty()) << w << " x " << h;
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1u);
    }
}

}  // namespace
}  // namespace Tavi
