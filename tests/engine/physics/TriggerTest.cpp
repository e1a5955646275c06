/*
 * Checks that trigger colliders report overlaps without pushing anything. Except in the carrier
 * test, Key places a static trigger box, a second object is swept or dropped towards it, and the
 * ContactRecorder lists are counted: triggers for overlaps, collisions for solid contacts. Key has
 * to run before an expectation reads keyRecorder, which is null until then.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

class TriggerTest : public PhysicsTest {
protected:
    // The box has an edge of 1, so its faces lie 0.5 from the given position; the distances in the
    // tests rest on that.
    SceneObject* Key(const Vector3& position) {
        SceneObject* key = Box("key", position, Vector3(1), Motion::Static);
        key->GetComponent<BoxCollider>()->SetIsTrigger(true);
        keyRecorder = key->AddComponent<ContactRecorder>();
        return key;
    }

    // Simulates after every small step, so that physics sees the positions in between. One big
    // jump could carry the object past the box unseen.
    void Sweep(SceneObject& object, const Vector3& step, int frames) {
        for (int i = 0; i < frames; ++i) {
            object.GetTransform().Translate(step, Space::World);
            Run(1);
        }
    }

    ContactRecorder* keyRecorder = nullptr;
};

TEST_F(TriggerTest, KinematicBodyPassingThroughReportsOneEnterToBothSides) {
    SceneObject* key = Key({0, 0, 0});
    SceneObject* bag = Ball("bag", {-3, 0, 0}, 0.25f, Motion::Kinematic);
    auto* bagRecorder = bag->AddComponent<ContactRecorder>();

    Sweep(*bag, {0.1f, 0, 0}, 30);  // in at about frame 23, still inside at the end
    ASSERT_EQ(keyRecorder->triggers.size(), 1u);
    EXPECT_EQ(keyRecorder->triggers[0].Get(), bag->GetComponent<SphereCollider>());
    ASSERT_EQ(bagRecorder->triggers.size(), 1u);
    EXPECT_EQ(bagRecorder->triggers[0].Get(), key->GetComponent<BoxCollider>());
    EXPECT_TRUE(keyRecorder->collisions.empty());
    EXPECT_TRUE(bagRecorder->collisions.empty());
    EXPECT_NEAR(PositionOf(bag).x, 0.0f, 1e-4f);  // a trigger does not push

    Sweep(*bag, {0.1f, 0, 0}, 30);   // out the other side
    Sweep(*bag, {-0.1f, 0, 0}, 30);  // and back in
    // The ball goes from x = 0 to 3 and back to 0. Leaving adds no entry, and coming back counts
    // as a new enter, hence two.
    EXPECT_EQ(keyRecorder->triggers.size(), 2u);
}

TEST_F(TriggerTest, DynamicBodiesFallThroughTriggers) {
    Key({0, 0, 0});
    SceneObject* coin = Ball("coin", {0, 2, 0}, 0.1f, Motion::Dynamic);
    Run(60);
    EXPECT_EQ(keyRecorder->triggers.size(), 1u);
    EXPECT_LT(PositionOf(coin).y, -1.0f);
}

TEST_F(TriggerTest, StaticCollidersDoNotTriggerWithoutABody) {
    Key({0, 0, 0});
    SceneObject* rock = Ball("rock", {-3, 0, 0}, 0.25f, Motion::Static);
    // The same path as the kinematic ball takes, so the only difference is the motion type.
    Sweep(*rock, {0.1f, 0, 0}, 30);
    EXPECT_TRUE(keyRecorder->triggers.empty());
}

TEST_F(TriggerTest, TriggerOnAMovingBodyFollowsIt) {
    SceneObject* carrier = Box("carrier", {0, 5, 0}, Vector3(0.2f), Motion::Dynamic);
    // The sensor gets no Rigidbody of its own; its collider belongs to the one found on its
    // parent.
    SceneObject* sensor = SceneObject::Create("sensor", &carrier->GetTransform());
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    sensorCollider->SetRadius(0.5f);
    sensorCollider->SetIsTrigger(true);
    auto* sensorRecorder = sensor->AddComponent<ContactRecorder>();
    EXPECT_EQ(sensorCollider->AttachedRigidbody(), carrier->GetComponent<Rigidbody>());
    SceneObject* wall = Box("wall", {0, 0, 0}, {4, 0.2f, 4}, Motion::Static);

    Run(80);
    // The sphere of radius 0.5 encloses the whole carrier box, so an overlap within the same body
    // must not be reported.
    ASSERT_EQ(sensorRecorder->triggers.size(), 1u);  // not its own carrier
    EXPECT_EQ(sensorRecorder->triggers[0].Get(), wall->GetComponent<BoxCollider>());
    // The wall's top is at 0.1 and the carrier's half height is 0.1, which puts its centre at 0.2.
    EXPECT_NEAR(PositionOf(carrier).y, 0.2f, 0.01f);  // the solid box rests on the wall
}

TEST_F(TriggerTest, TurningATriggerSolidMakesItCollide) {
    SceneObject* key = Key({0, 0, 0});
    SceneObject* coin = Ball("coin", {0, 2, 0}, 0.1f, Motion::Dynamic);
    // Switched before the first Run, so no overlap has been recorded as a trigger yet.
    key->GetComponent<BoxCollider>()->SetIsTrigger(false);
    Run(100);
    EXPECT_TRUE(keyRecorder->triggers.empty());
    EXPECT_EQ(keyRecorder->collisions.size(), 1u);
    // Resting height: 0.5 for half the box plus the coin's radius of 0.1.
    EXPECT_NEAR(PositionOf(coin).y, 0.6f, 0.01f);
}

}  // namespace
