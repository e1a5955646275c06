// The guide line's band: vertex counts, placement in front of the surface, bending and the
// scrolling texture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/geometry/Polyline.h"
#include "game/render/Guideline.h"

namespace Tavi {
namespace {

using Engine::Vector2;

// Builds a guide line below a display, with two mesh filters that take the same band mesh. Most
// tests call Build and check the vertices, which come in pairs: 2n and 2n + 1 are the two edges at
// one place on the path.
class GuidelineTest : public testing::Test {
protected:
    void SetUp() override {
        display = Engine::SceneObject::Create("Display");
        auto* object = Engine::SceneObject::Create("Guideline", &display->GetTransform());
        guideline = object->AddComponent<Guideline>();
        guideline->back = object->AddComponent<Engine::MeshFilter>();
        auto* frontObject = Engine::SceneObject::Create("Front", &object->GetTransform());
        guideline->front = frontObject->AddComponent<Engine::MeshFilter>();
        guideline->renderer = object->AddComponent<Engine::MeshRenderer>();
    }

    // The reference points into the guide line's current mesh, so a test that builds twice has to
    // copy what it needs from the first. Only for paths of at least two points: with fewer, no
    // mesh is set to return.
    const Engine::Mesh& Build(const std::vector<Vector2>& points, float radius = 0) {
        guideline->Init(Polyline(points), radius);
        return *guideline->back->SharedMesh();
    }

    Engine::World world;
    Engine::SceneObject* display = nullptr;
    Guideline* guideline = nullptr;
};

TEST_F(GuidelineTest, StraightPathHasTwentyVertices) {
    const Engine::Mesh& mesh = Build({{0, 0}, {2, 0}});
    // First pair, four start-cap pairs, one body pair, four end-cap pairs.
    EXPECT_EQ(mesh.VertexCount(), 20);
    // Ten pairs of vertices enclose nine quads, each of two triangles with three indices.
    EXPECT_EQ(mesh.Triangles().size(), 9u * 2 * 3);
    EXPECT_EQ(guideline->front->SharedMesh(), guideline->back->SharedMesh());
    EXPECT_EQ(guideline->Renderer()->Material()->Color(), Engine::Color::Green());
    // Length is half the path's length plus one, not the path's length itself: 2 gives 2 and 10
    // gives 6.
    EXPECT_FLOAT_EQ(guideline->Length(), 2 * 0.5f + 1);
}

// The added point brings one more body pair and the 90 degree turn four fan pairs, as many as
// CornerFan gives rings. That makes 15 pairs or 30 vertices.
TEST_F(GuidelineTest, RightAngleAddsFourFanPairsAtTheCorner) {
    const Engine::Mesh& mesh = Build({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(mesh.VertexCount(), 20 + 2 + 4 * 2);
    // Pairs 6 to 9 are the fan, centred on the corner.
    for (int pair = 6; pair < 10; ++pair) {
        const auto& v = mesh.Vertices();
        const Engine::Vector3 centre = (v[pair * 2] + v[pair * 2 + 1]) * 0.5f;
        EXPECT_NEAR(centre.x, 1, 1e-5);
        EXPECT_NEAR(centre.y, 0, 1e-5);
        // Each fan pair spans the full width, so the band does not get thinner while it turns.
        EXPECT_NEAR(glm::distance(v[pair * 2], v[pair * 2 + 1]), Guideline::GUIDELINE_WIDTH, 1e-5);
    }
}

TEST_F(GuidelineTest, FlatBandLiesJustInFrontOfTheSurface) {
    const Engine::Mesh& mesh = Build({{0, 0}, {1, 0}, {1, 1}, {3, 1}});
    // Later parts of the path lie further out; the start cap reaches back before distance 0.
    const float length = 4;
    // z runs from -0.001 at the start to -0.002 at the end. Each cap reaches half a width past its
    // end, here 0.05 of a length of 4, which shifts z by another 0.0000125.
    const float capReach = Guideline::GUIDELINE_WIDTH / 2 * 0.001f / length;
    for (const auto& v : mesh.Vertices()) {
        EXPECT_LE(v.z, -0.001f + capReach + 1e-7f);
        EXPECT_GE(v.z, -0.002f - capReach - 1e-7f);
    }
    // A smaller z is further from the surface, so where a path crosses itself the later part lies
    // over the earlier one.
    EXPECT_LT(mesh.Vertices().back().z, mesh.Vertices().front().z);
    for (const auto& n : mesh.Normals())
        EXPECT_EQ(n, Engine::Vector3(0, 0, -1));
    // Band edges run 0.05 either side of the path.
    EXPECT_NEAR(mesh.Vertices()[0].y, -0.05f, 1e-6);
    EXPECT_NEAR(mesh.Vertices()[1].y, 0.05f, 1e-6);
}

TEST_F(GuidelineTest, OnASideSurfaceTheBandIsBentButItsNormalsStay) {
    const float radius = 1.5f;
    const std::vector<Vector2> path{{0, 0}, {2, 0}};
    // A copy, not a reference, because the second Build changes the guide line's mesh.
    const auto flat = Build(path).Vertices();
    const Engine::Mesh& bent = Build(path, radius);
    ASSERT_EQ(bent.VertexCount(), static_cast<int>(flat.size()));
    for (std::size_t i = 0; i < flat.size(); ++i) {
        // Each point turns about the vertical axis by half the angle its distance spans on the
        // circle. At x = 2 and radius 1.5 that is 0.667, which takes the point to about x = 1.57
        // and z = 1.24.
        const float b = flat[i].x / radius * 0.5f;
        EXPECT_NEAR(bent.Vertices()[i].x, flat[i].x * std::cos(b) - flat[i].z * std::sin(b), 1e-5);
        EXPECT_NEAR(bent.Vertices()[i].z, flat[i].x * std::sin(b) + flat[i].z * std::cos(b), 1e-5);
        EXPECT_EQ(bent.Normals()[i], Engine::Vector3(0, 0, -1));
    }
}

TEST_F(GuidelineTest, ScrollOffsetRunsDownAndStartsOverPastTheWholeBand) {
    Build({{0, 0}, {10, 0}});
    ASSERT_FLOAT_EQ(guideline->Length(), 6);
    float lowest = 0;
    bool restarted = false;
    // 600 frames are ten seconds. The loop ends early at the first rise of the offset, which is
    // how the restart is recognised.
    for (int frame = 0; frame < 600 && !restarted; ++frame) {
        const float before = guideline->ScrollOffset();
        world.Tick(1.0f / 60);
        const float after = guideline->ScrollOffset();
        lowest = std::min(lowest, after);
        restarted = after > before;
        // Skipped in the frame of the restart; in all frames before it the material has to follow
        // the offset at once.
        if (!restarted) {
            EXPECT_EQ(guideline->Renderer()->Material()->MainTextureOffset(),
                      Engine::Vector2(after, 0));
        }
    }
    EXPECT_TRUE(restarted);
    // The offset starts again at exactly 0 and does not carry over what it ran past the limit.
    EXPECT_EQ(guideline->ScrollOffset(), 0);
    // The limit is 1.1 past the length of 6. The lowest offset seen may stop short of it by one
    // frame's step but never goes beyond.
    EXPECT_NEAR(lowest, -7.1f, 1.0f / 60 + 1e-4f);
    EXPECT_GE(lowest, -7.1f);
}

// The display stands 0.4 off the surface and doubles depths, so the guide line moves back by 0.4 /
// 2 = 0.2 in local units: 0.4 - 2 * 0.2 = 0. The display is placed before Build because Init works
// out the shift.
TEST_F(GuidelineTest, DisplayInFrontOfTheSurfaceIsCompensated) {
    display->GetTransform().SetLocalPosition({0, 0, 0.4f});
    display->GetTransform().SetLocalScale({1, 1, 2});
    Build({{0, 0}, {1, 0}});
    EXPECT_EQ(guideline->GetTransform().LocalPosition(), Engine::Vector3(0, 0, -0.2f));
}

TEST_F(GuidelineTest, PathWithoutTwoPointsIsRefused) {
    Engine::LogCapture capture;
    // Calls Init directly, as Build would dereference the mesh that is not there. The capture is
    // opened first so that it catches the single warning.
    guideline->Init(Polyline({{1, 1}}), 0);
    EXPECT_EQ(guideline->back->SharedMesh(), nullptr);
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "two points"), 1u);
}

}  // namespace
}  // namespace Tavi
