/*
 * Casts rays at small scenes and checks which collider is hit and what the hit reports. Two
 * parameterised tests cover layer masks and maximum distance; the others cover the hit's fields,
 * degenerate rays, triggers, unstepped changes, compound bodies and mesh faces. Scenes are mostly
 * queried without running a step, so a ray has to see objects as they stand at the time of the
 * call. Expected distances are measured to the near face, not to the centre.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

constexpr std::uint32_t MaskOf(int layer) {
    // The layer must be 0 to 31, as a larger or negative shift is undefined. The unsigned one
    // keeps layer 31 valid: MaskOf(4) is 16.
    return std::uint32_t{1} << layer;
}

class RaycastTest : public PhysicsTest {};

struct MaskCase {
    std::string name;
    std::uint32_t mask;
    const char* expected;  // name of the object hit, or null for a miss
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class RaycastMaskTest : public RaycastTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, HitsTheNearestColliderOnTheMaskedLayers) {
    // Three boxes in a row along +Z on layers 3, 4 and 2 ("ignore ray casts").
    Box("near", {0, 0, 10}, Vector3(1), Motion::Static, 3);
    // Dynamic, but no step runs before the cast, so it has not fallen out of the ray's path.
    Box("far", {0, 0, 20}, Vector3(1), Motion::Dynamic, 4);
    Box("hidden", {0, 0, 5}, Vector3(1), Motion::Static, 2);
    const auto hit =
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::INFINITE_DISTANCE, GetParam().mask);
    // A null name cannot be compared with a string, so a miss is settled here.
    if (!GetParam().expected) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetSceneObject()->Name(), GetParam().expected);
}

// The hidden box is the nearest of the three, so it wins whenever its layer is in the mask. The
// default mask leaves layer 2 out, which makes "near" the first hit.
INSTANTIATE_TEST_SUITE_P(
    Layers, RaycastMaskTest,
    testing::Values(MaskCase{"Default", Physics::DEFAULT_RAYCAST_LAYERS, "near"},
                    MaskCase{"All", Physics::ALL_LAYERS, "hidden"},
                    MaskCase{"OnlyFar", MaskOf(4), "far"},
                    MaskCase{"FarAndHidden", MaskOf(4) | MaskOf(2), "hidden"},
                    MaskCase{"Unused", MaskOf(7), nullptr}, MaskCase{"None", 0, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(RaycastTest, ReportsPointNormalDistanceColliderBodyAndObject) {
    SceneObject* target = Box("target", {1, 2, 8}, Vector3(2), Motion::Dynamic);
    const auto hit = Physics::Raycast(Ray{{1, 2, 0}, {0, 0, 3}});  // direction need not be unit
    ASSERT_TRUE(hit);
    // The cube is 2 wide and centred at z 8, so its near face is at 7. The distance is in world
    // units; it is not divided by the direction's length of 3.
    EXPECT_NEAR(hit->distance, 7.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 7.0f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->collider.Get(), target->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody.Get(), target->GetComponent<Rigidbody>());
    EXPECT_EQ(hit->GetSceneObject(), target);
    EXPECT_EQ(hit->GetTransform(), &target->GetTransform());
}

struct DistanceCase {
    std::string name;
    float targetZ;
    // Measured along the ray from its origin; INFINITE_DISTANCE lifts the limit.
    float maxDistance;
    bool hits;
    friend void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }
};

class RaycastDistanceTest : public RaycastTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(RaycastDistanceTest, StopsAtTheMaximumDistanceUnlessUnlimited) {
    const DistanceCase& c = GetParam();
    Box("target", {0, 0, c.targetZ}, Vector3(1), Motion::Static);
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.hits);
    if (hit) {
        // Unlimited rays stay precise however far the target is.
        EXPECT_NEAR(hit->distance, c.targetZ - 0.5f, 1e-3f * c.targetZ);
    }
}

// With the target at 100 the near face is at 99.5, so 99.6 reaches it and 99.4 stops short. Zero
// and negative lengths are misses, not unlimited rays.
INSTANTIATE_TEST_SUITE_P(
    Distances, RaycastDistanceTest,
    testing::Values(DistanceCase{"UnlimitedNear", 3, Physics::INFINITE_DISTANCE, true},
                    DistanceCase{"UnlimitedFar", 5000, Physics::INFINITE_DISTANCE, true},
                    DistanceCase{"JustLongEnough", 100, 99.6f, true},
                    DistanceCase{"JustShort", 100, 99.4f, false},
                    DistanceCase{"Zero", 3, 0.0f, false},
                    DistanceCase{"Negative", 3, -1.0f, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RaycastTest, MissesBehindTheOriginAndForDegenerateRays) {
    Box("target", {0, 0, 5}, Vector3(1), Motion::Static);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    // A zero direction cannot be normalised, and NaN in the direction or the length leaves no
    // usable ray. All of these must come back as a miss, although the target stands on the +Z
    // axis.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, NAN, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, NAN));
}

TEST_F(RaycastTest, EmptyWorldHitsNothing) {
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, -1, 0}));
}

TEST_F(RaycastTest, TriggersCanBeSkipped) {
    Box("trigger", {0, 0, 3}, Vector3(1), Motion::Static)
        ->GetComponent<BoxCollider>()
        ->SetIsTrigger(true);
    Box("wall", {0, 0, 6}, Vector3(1), Motion::Static);
    // Triggers count as hits by default. The result is dereferenced unchecked, so this line relies
    // on there being a hit.
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->GetSceneObject()->Name(), "trigger");
    const auto solid = Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::INFINITE_DISTANCE,
                                        Physics::ALL_LAYERS, RayTriggers::Ignore);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->GetSceneObject()->Name(), "wall");
}

TEST_F(RaycastTest, SeesObjectsMovedOrAddedThisFrame) {
    SceneObject* target = Box("target", {0, 0, 5}, Vector3(1), Motion::Static);
    // One step puts the target into the simulation at z 5, so the cast after the move would report
    // 4.5 if the old pose were still used.
    Run(1);
    target->GetTransform().SetPosition({0, 0, 9});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 8.5f, 1e-3f);
    // Added without a step and nearer than the target, so it must take over as the first hit at 2
    // - 0.5 = 1.5.
    Box("newcomer", {0, 0, 2}, Vector3(1), Motion::Static);
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 1.5f, 1e-3f);
}

TEST_F(RaycastTest, TellsThePartsOfABodyApart) {
    SceneObject* body = Box("body", {0, 0, 10}, Vector3(1), Motion::Kinematic, 5);
    // The arm gets a collider but no Rigidbody of its own, so its hits are attributed to the
    // parent's body.
    SceneObject* arm = SceneObject::Create("arm", &body->GetTransform());
    arm->SetLayer(6);
    // Relative to the body at z 10, this puts the sphere at (3, 0, 10) with its near side at z
    // 9.5.
    arm->GetTransform().SetLocalPosition({3, 0, 0});
    auto* armCollider = arm->AddComponent<SphereCollider>();
    armCollider->SetRadius(0.5f);

    const auto armHit = Physics::Raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(armHit);
    EXPECT_EQ(armHit->collider.Get(), armCollider);
    EXPECT_EQ(armHit->rigidbody.Get(), body->GetComponent<Rigidbody>());
    EXPECT_EQ(armHit->GetSceneObject(), arm);
    EXPECT_NEAR(armHit->distance, 9.5f, 1e-3f);
    // Layers are the collider's own, not the body's.
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100.0f, MaskOf(5)));
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, MaskOf(5))->collider.Get(),
              body->GetComponent<BoxCollider>());
}

TEST_F(RaycastTest, MeshesAreHitFromTheFrontOnly) {
    Mesh("cake", CakeMesh(2.0f, 1.0f, 32));
    // The cake's top is at y 1, so a ray from y 5 travels 4 units.
    const auto fromAbove = Physics::Raycast({0.5f, 5, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(fromAbove);
    EXPECT_NEAR(fromAbove->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(fromAbove->normal.y, 1.0f, 1e-3f);
    // From inside, the top's back faces the ray; the bottom's front does not either.
    EXPECT_FALSE(Physics::Raycast({0.5f, 0.5f, 0.5f}, {0, 1, 0}));
    // The setting belongs to this test's world and does not carry over to the next test.
    PhysicsWorld::Of(world).SetQueriesHitBackfaces(true);
    EXPECT_TRUE(Physics::Raycast({0.5f, 0.5f, 0.5f}, {0, 1, 0}));
}

}  // namespace
