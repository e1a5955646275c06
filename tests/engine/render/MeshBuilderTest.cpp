// The mesh builder every procedural mesh is made with: a reused builder replaces a mesh's
// geometry completely and keeps its own capacity until it is released.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace Engine {
namespace {

// Fills a builder with two triangles, applies it to a mesh, then clears and refills it with one
// triangle for the same mesh, checking that nothing of the first geometry remains. Each
// AddTriangleAt call adds three vertices of its own, spanning x to x + 1, so the vertex count and
// the bounds show which triangles a mesh holds.
void AddTriangleAt(MeshBuilder& builder, float x) {
    const int a = builder.AddVertex({x, 0, 0}, {0, 0, -1}, {0, 0});
    const int b = builder.AddVertex({x, 1, 0}, {0, 0, -1}, {0, 1});
    const int c = builder.AddVertex({x + 1, 1, 0}, {0, 0, -1}, {1, 1});
    builder.AddTriangle(a, b, c);
}

TEST(MeshBuilderTest, AReusedBuilderReplacesTheWholeGeometryOfAMesh) {
    MeshBuilder builder;
    AddTriangleAt(builder, 0);
    AddTriangleAt(builder, 5);
    Mesh mesh;
    builder.ApplyTo(mesh);
    mesh.SetColors(std::vector<Color>(6, Color::White()));
    ASSERT_EQ(mesh.VertexCount(), 6);

    builder.Clear();
    const std::size_t capacity = builder.Vertices().capacity();
    EXPECT_GE(capacity, 6u);
    AddTriangleAt(builder, 2);
    builder.ApplyTo(mesh);
    EXPECT_EQ(builder.Vertices().capacity(), capacity);
    EXPECT_EQ(mesh.VertexCount(), 3);
    // Indices count from 0 again after Clear; without that the new triangle would be 6, 7, 8.
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mesh.Colors().empty()) << "colours of the old geometry would not match";
    // Bounds left over from the first geometry would run from 0 to 6.
    EXPECT_FLOAT_EQ(mesh.Bounds().Min().x, 2);
    EXPECT_FLOAT_EQ(mesh.Bounds().Max().x, 3);
    EXPECT_EQ(mesh.Uv()[2], (Vector2{1, 1}));

    builder.Release();
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(builder.Vertices().capacity(), 0u);
    EXPECT_EQ(mesh.VertexCount(), 3) << "a built mesh owns its copy";
}

}  // namespace
}  // namespace Engine
