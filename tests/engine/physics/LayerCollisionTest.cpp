/*
 * Drops boxes onto a floor and looks at where they come to rest to learn which layer pairs
 * collide. One parameterised scene runs over four layer combinations, two further tests change a
 * layer or the matrix after contact exists, and the last drives a LayerCollisionMatrix directly,
 * without a world.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

constexpr int LOOSE = 16;
constexpr int TABLE = 10;

struct StackCase {
    std::string name;
    int lowerLayer;
    int upperLayer;
    bool ignored;
    friend void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }
};

class LayerCollisionTest : public PhysicsTest, public testing::WithParamInterface<StackCase> {};

TEST_P(LayerCollisionTest, IgnoredLayersPassThroughEachOtherButNotTheTable) {
    const StackCase& c = GetParam();
    // Set in all four cases, so the three that expect contact also show that ignoring 16 with 16
    // leaves 16 with 0 alone.
    Physics::IgnoreLayerCollision(LOOSE, LOOSE, true);
    Box("table", {0, -0.5f, 0}, {10, 1, 10}, Motion::Static, TABLE);
    SceneObject* lower = Box("lower", {0, 0.5f, 0}, Vector3(1), Motion::Dynamic, c.lowerLayer);
    SceneObject* upper = Box("upper", {0, 2.0f, 0}, Vector3(1), Motion::Dynamic, c.upperLayer);
    auto* upperRecorder = upper->AddComponent<ContactRecorder>();

    Run(150);
    EXPECT_NEAR(PositionOf(lower).y, 0.5f, 0.01f);
    // The table top is at y 0 and the boxes are 1 high. Ignored boxes end up inside each other at
    // 0.5, colliding ones stack at 0.5 + 1 = 1.5.
    EXPECT_NEAR(PositionOf(upper).y, c.ignored ? 0.5f : 1.5f, 0.01f);
    ASSERT_EQ(upperRecorder->collisions.size(), 1u);
    EXPECT_EQ(upperRecorder->collisions[0].GetSceneObject()->Name(), c.ignored ? "table" : "lower");
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerCollisionTest,
                         testing::Values(StackCase{"BothLoose", LOOSE, LOOSE, true},
                                         StackCase{"LooseOnDefault", 0, LOOSE, false},
                                         StackCase{"DefaultOnLoose", LOOSE, 0, false},
                                         StackCase{"BothDefault", 0, 0, false}),
                         [](const auto& info) { return info.param.name; });

class LayerChangeTest : public PhysicsTest {};

TEST_F(LayerChangeTest, MovingAnObjectToAnIgnoredLayerLetsItFallThrough) {
    Physics::IgnoreLayerCollision(3, 4);
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Motion::Static, 3);
    SceneObject* crate = Box("crate", {0, 0.25f, 0}, Vector3(0.5f), Motion::Dynamic, 0);
    Run(20);
    // Proves the crate was held up on layer 0, so the later fall can only come from the layer
    // change.
    ASSERT_NEAR(PositionOf(crate).y, 0.25f, 0.01f);
    crate->SetLayer(4);
    // A body at rest may have gone to sleep, and a sleeping body would stay where it is.
    crate->GetComponent<Rigidbody>()->WakeUp();
    Run(30);
    EXPECT_LT(PositionOf(crate).y, -0.5f);
}

TEST_F(LayerChangeTest, ChangingTheMatrixAffectsPairsThatAlreadyTouch) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Motion::Static, 3);
    SceneObject* crate = Box("crate", {0, 0.25f, 0}, Vector3(0.5f), Motion::Dynamic, 4);
    Run(20);
    ASSERT_NEAR(PositionOf(crate).y, 0.25f, 0.01f);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 3));
    // Written as (4, 3) and read back as (3, 4), because the order of a pair must not matter.
    Physics::IgnoreLayerCollision(4, 3);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
    crate->GetComponent<Rigidbody>()->WakeUp();
    Run(30);
    EXPECT_LT(PositionOf(crate).y, -0.5f);
}

TEST(LayerCollisionMatrixTest, IsSymmetricAndRejectsLayersOutOfRange) {
    LayerCollisionMatrix matrix;
    EXPECT_TRUE(matrix.Collides(0, 31));
    matrix.SetCollides(8, 16, false);
    EXPECT_FALSE(matrix.Collides(16, 8));
    EXPECT_EQ(matrix.MaskOf(8), ~(1u << 16));
    LogCapture capture;
    // Layers run from 0 to 31, so 32 and -1 are the nearest values outside on either side.
    matrix.SetCollides(32, 1, false);
    matrix.SetCollides(1, -1, false);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_FALSE(matrix.Collides(32, 1));
    EXPECT_EQ(matrix.MaskOf(-1), 0u);
    // The refused writes must not wrap onto a real layer: the low five bits of -1 are 31.
    EXPECT_TRUE(matrix.Collides(1, 31));
}

}  // namespace
