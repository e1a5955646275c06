/*
 * Checks the grid mesh builder through the vertex, UV, normal, index and bounds data of the meshes
 * it returns. The smallest grid pins down the full layout, a larger one samples a single vertex
 * and a single cell to prove the index formulas, and bad sizes must give an empty mesh and one
 * logged warning.
 */
#include "game/geometry/GeometryUtil.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace Tavi {
namespace {

TEST(GeometryUtil, TwoByTwoGridIsOneCentredCell) {
    const auto mesh = GeometryUtil::CreatMesh(2, 2, 1);
    EXPECT_EQ(mesh->Vertices(),
              (std::vector<Engine::Vector3>{
                  {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}}));
    EXPECT_EQ(mesh->Uv(), (std::vector<Engine::Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    // Both triangles share the edge between vertices 1 and 2 and run in the same rotational
    // direction, so the two halves of the cell face the same way.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(mesh->Normals(), std::vector<Engine::Vector3>(4, {0, 1, 0}));
    EXPECT_EQ(mesh->Bounds().Min(), Engine::Vector3(-0.5f, 0, -0.5f));
    EXPECT_EQ(mesh->Bounds().Max(), Engine::Vector3(0.5f, 0, 0.5f));
}

TEST(GeometryUtil, VerticesRunAlongRowsAndCellsAlongTheGrid) {
    const int w = 4;
    const int h = 3;
    const float cell = 0.5f;
    const auto mesh = GeometryUtil::CreatMesh(w, h, cell);
    ASSERT_EQ(mesh->Vertices().size(), static_cast<std::size_t>(w * h));
    ASSERT_EQ(mesh->Triangles().size(), static_cast<std::size_t>((w - 1) * (h - 1) * 6));
    // Vertex (i, j) sits at index j * w + i.
    const auto& vertex = mesh->Vertices()[1 * w + 2];
    // With i = 2, x is 2 * 0.5 - 3 * 0.5 / 2 = 0.25, and with j = 1, z is 0.5 - 0.5 = 0.
    EXPECT_FLOAT_EQ(vertex.x, 2 * cell - (w - 1) * cell / 2);
    EXPECT_FLOAT_EQ(vertex.z, 1 * cell - (h - 1) * cell / 2);
    EXPECT_FLOAT_EQ(mesh->Uv()[1 * w + 2].x, 2.0f / (w - 1));
    EXPECT_FLOAT_EQ(mesh->Uv()[1 * w + 2].y, 1.0f / (h - 1));
    // Second cell of the second row: b = 1 * w + 1, t = b + w.
    const std::size_t cellIndex = (1 * (w - 1) + 1) * 6;
    // Here b = 5 and t = 9, and the cell's indices begin at 24, so the expected triangles are 5,
    // 9, 6 and 6, 9, 10.
    const int b = 1 * w + 1;
    const int t = b + w;
    const auto& triangles = mesh->Triangles();
    EXPECT_EQ(std::vector<int>(triangles.begin() + cellIndex, triangles.begin() + cellIndex + 6),
              (std::vector<int>{b, t, b + 1, b + 1, t, t + 1}));
}

TEST(GeometryUtil, GridsTooSmallOrTooLargeAreEmptyWithAWarning) {
    // The last pair asks for 2^32 vertices, a count that overflows a 32-bit int.
    for (const auto& [w, h] :
         std::vector<std::pair<int, int>>{{1, 5}, {5, 0}, {-3, 4}, {1 << 16, 1 << 16}}) {
        Engine::LogCapture capture;
        const auto mesh = GeometryUtil::CreatMesh(w, h, 1);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->VertexCount(), 0) << w << " x " << h;
        EXPECT_TRUE(mesh->Triangles().empty());
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1u);
    }
}

}  // namespace
}  // namespace Tavi
