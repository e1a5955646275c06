// The baked cake meshes face outwards and keep cake and topping apart in their texture
// coordinates, as the cake shader expects.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/Mesh.h"
#include "game/render/CakeMeshBuilder.h"

namespace Tavi {
namespace {

using Engine::Vector3;

// One builder under test. The name labels the generated test and its failure messages, so it has
// to be unique and made of characters that a test name allows.
struct MeshCase {
    const char* name;
    std::function<std::shared_ptr<Engine::Mesh>(const CakeShape&)> build;
};

class CakeMeshTest : public testing::TestWithParam<MeshCase> {};

// Compares winding with shading: the cross product of two edges gives the side the index order
// faces, and it must agree with the vertex normals.
TEST_P(CakeMeshTest, EveryTriangleFacesTheWayItsVerticesPoint) {
    const auto mesh = GetParam().build(CakeShape{});
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& t = mesh->Triangles();
    ASSERT_FALSE(t.empty());
    ASSERT_EQ(n.size(), v.size());
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The cross product's length is twice the triangle's area, so a collapsed triangle has no
        // usable direction and is skipped.
        if (glm::length(face) < 1e-8f)
            continue;
        // The sum needs no normalising, as only the sign of the dot product matters.
        const Vector3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        EXPECT_GT(glm::dot(face, normal), 0) << GetParam().name << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, CakeMeshTest,
                         testing::Values(MeshCase{"body", &CakeMeshBuilder::Body},
                                         MeshCase{"board", &CakeMeshBuilder::Board},
                                         MeshCase{"shadow", &CakeMeshBuilder::Shadow},
                                         MeshCase{"collider", &CakeMeshBuilder::Collider}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CakeMesh, BodyKeepsCakeAndToppingInSeparateTextureBands) {
    const CakeShape shape;
    const auto mesh = CakeMeshBuilder::Body(shape);
    int topping = 0;
    for (std::size_t i = 0; i < mesh->Uv().size(); ++i) {
        const float v = mesh->Uv()[i].y;
        const bool isTopping = v >= CakeMeshBuilder::TOPPING_V;
        // Topping covers TOPPING_V up to and including TOPPING_V + 1, and cake covers 0 up to but
        // not including 1.
        EXPECT_TRUE(isTopping ? v <= CakeMeshBuilder::TOPPING_V + 1 : v >= 0 && v < 1) << v;
        topping += isTopping;
    }
    // Without this, a body that had lost its topping would still pass the band checks.
    EXPECT_GT(topping, 0);
    // No triangle mixes the two bands, so the shader's choice is the same across it.
    const auto& t = mesh->Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const bool first = mesh->Uv()[t[i]].y >= CakeMeshBuilder::TOPPING_V;
        EXPECT_EQ(mesh->Uv()[t[i + 1]].y >= CakeMeshBuilder::TOPPING_V, first);
        EXPECT_EQ(mesh->Uv()[t[i + 2]].y >= CakeMeshBuilder::TOPPING_V, first);
    }
}

// Both meshes meet at y = 0, the foot of the body and the top of the board. With height 1 the
// body's top is expected at 1 + rimRadius, so the rim adds to the height.
TEST(CakeMesh, BodyStandsOnTheBoardWithinItsShape) {
    const CakeShape shape{.radius = 1.2f, .height = 1.0f};
    const auto body = CakeMeshBuilder::Body(shape);
    body->RecalculateBounds();
    EXPECT_NEAR(body->Bounds().Min().y, 0, 0.02f);
    EXPECT_NEAR(body->Bounds().Max().y, shape.height + shape.rimRadius, 1e-3);
    EXPECT_LE(body->Bounds().Max().x, shape.radius + shape.rimRadius);
    const auto board = CakeMeshBuilder::Board(shape);
    board->RecalculateBounds();
    EXPECT_NEAR(board->Bounds().Max().y, 0, 1e-6);
    EXPECT_NEAR(board->Bounds().Max().x, shape.radius + shape.boardMargin, 1e-4);
}

}  // namespace
}  // namespace Tavi
