/*
 * Runs bodies through short simulations and compares their poses and velocities with values worked
 * out by hand. The tests cover falling and resting, switching between kinematic and dynamic,
 * writing velocity, gravity or the transform from outside, interpolation, sleeping and the refusal
 * of values that are not finite. Each takes a number of fixed steps of 0.02 s through Run, except
 * the interpolation test, which ticks worlds of its own in shorter frames. The step count and
 * order of calls are therefore part of the expected numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // A cube of edge 0.5, so it rests with its centre at y 0.25 on ground whose top is at 0.
    SceneObject* Crate(const Vector3& position = {0, 10, 0}) {
        return Box("crate", position, Vector3(0.5f), Motion::Dynamic);
    }
    // Only for objects that have a Rigidbody; a box built as Static has none to dereference.
    static Rigidbody& BodyOf(SceneObject* object) { return *object->GetComponent<Rigidbody>(); }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsPoseBack) {
    SceneObject* crate = Crate();
    // Velocity is updated before position, so the drop is 9.81 * 0.0004 * (1 + ... + 50) = 5.003
    // instead of the exact 4.905. The gap of about 0.1 is what the tolerance of 0.12 allows for.
    Run(50);  // one second
    // Semi-implicit Euler in 0.02 s steps: y = 10 - g t^2 / 2 within a step's worth.
    EXPECT_NEAR(PositionOf(crate).y, 10.0f - 9.81f * 0.5f, 0.12f);
    EXPECT_NEAR(BodyOf(crate).Velocity().y, -9.81f, 0.05f);
    EXPECT_EQ(BodyOf(crate).Position(), PositionOf(crate));
}

TEST_F(RigidbodyTest, MoreRestingContactsThanBulletsPoolsHoldAllSettleOnTheGround) {
    // Far more touching pairs than the pooled manifolds: the rest come from the heap.
    constexpr int SIDE = 28;
    // Wide enough for the whole grid, which spans -14 to 13. Crates 0.5 wide and 1 apart never
    // touch each other, which leaves 28 * 28 = 784 crate-to-ground pairs.
    Box("ground", {0, -0.5f, 0}, {40, 1, 40}, Motion::Static);
    std::vector<SceneObject*> crates;
    for (int x = 0; x < SIDE; ++x) {
        for (int z = 0; z < SIDE; ++z)
            crates.push_back(Box("crate", {x - SIDE / 2.0f, 0.4f, z - SIDE / 2.0f}, Vector3(0.5f),
                                 Motion::Dynamic));
    }
    Run(60);
    for (SceneObject* crate : crates)
        ASSERT_NEAR(PositionOf(crate).y, 0.25f, 0.02f) << PositionOf(crate).x;
}

TEST_F(RigidbodyTest, TurningKinematicFreezesItAndLettingGoStartsFromRest) {
    SceneObject* crate = Crate();
    Run(20);
    Rigidbody& body = BodyOf(crate);
    body.SetIsKinematic(true);
    // Taken straight after the switch, while the crate is still in mid-fall, so later drift would
    // show.
    const Vector3 frozen = PositionOf(crate);
    Run(30);
    EXPECT_EQ(PositionOf(crate), frozen);
    EXPECT_EQ(body.Velocity(), Vector3(0));
    body.SetVelocity({5, 0, 0});  // ignored while kinematic
    Run(5);
    EXPECT_EQ(PositionOf(crate), frozen);

    body.SetIsKinematic(false);
    // Neither the speed from before the freeze nor the refused {5, 0, 0} may come back on release;
    // the unchanged x below confirms the latter.
    EXPECT_EQ(body.Velocity(), Vector3(0));
    Run(10);
    EXPECT_LT(PositionOf(crate).y, frozen.y - 0.1f);
    EXPECT_NEAR(PositionOf(crate).x, frozen.x, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Motion::Static);
    SceneObject* pusher = Box("pusher", {-2, 0.5f, 0}, Vector3(1), Motion::Kinematic);
    SceneObject* crate = Box("crate", {0, 0.25f, 0}, Vector3(0.5f), Motion::Dynamic);
    Run(10);
    for (int i = 0; i < 50; ++i) {
        // One move per step gives the pusher a steady 0.04 / 0.02 = 2 units per second, and 50
        // moves take it from -2 to 0.
        pusher->GetTransform().Translate({0.04f, 0, 0}, Space::World);
        Run(1);
    }
    EXPECT_NEAR(PositionOf(pusher).x, 0.0f, 1e-4f);
    EXPECT_NEAR(PositionOf(pusher).y, 0.5f, 1e-4f);
    // The pusher's face ends at 0.5 and the crate is 0.25 deep from its centre, so contact puts
    // the crate near 0.75 or beyond.
    EXPECT_GT(PositionOf(crate).x, 0.7f);  // ahead of the pusher's face
}

TEST_F(RigidbodyTest, VelocityCanBeReadAndWritten) {
    SceneObject* crate = Crate({0, 0, 0});
    Rigidbody& body = BodyOf(crate);
    body.SetUseGravity(false);
    body.SetVelocity({3, 0, -1});
    EXPECT_EQ(body.Velocity(), Vector3(3, 0, -1));
    Run(10);
    // Ten steps are 0.2 s: 3 * 0.2 = 0.6 along x and -1 * 0.2 = -0.2 along z.
    EXPECT_NEAR(PositionOf(crate).x, 0.6f, 1e-4f);
    EXPECT_NEAR(PositionOf(crate).z, -0.2f, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-5f);

    // Drag would slow the spin. Without it, 2 rad/s for 0.2 s gives 0.4 rad, or 22.918 degrees.
    body.SetAngularDrag(0.0f);
    body.SetAngularVelocity({0, 2, 0});
    Run(10);
    EXPECT_NEAR(glm::degrees(glm::angle(crate->GetTransform().Rotation())), 22.918f, 0.05f);
}

TEST_F(RigidbodyTest, VelocitySetBeforeTheFirstStepOrWhileInactiveIsKept) {
    SceneObject* crate = Crate({0, 0, 0});
    Rigidbody& body = BodyOf(crate);
    body.SetUseGravity(false);
    // Deactivated before a step has run, so the velocity must be stored and handed to the
    // simulation once the crate is active again.
    crate->SetActive(false);
    body.SetVelocity({0, 0, 2});
    EXPECT_EQ(body.Velocity(), Vector3(0, 0, 2));
    Run(5);
    EXPECT_EQ(PositionOf(crate), Vector3(0));
    crate->SetActive(true);
    Run(5);
    // Only the five active steps count: 2 * 0.1 s = 0.2.
    EXPECT_NEAR(PositionOf(crate).z, 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityChangesTakeEffectForEveryBody) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Motion::Static);
    SceneObject* resting = Box("resting", {5, 0.25f, 0}, Vector3(0.5f), Motion::Dynamic);
    // Four seconds, long enough for the box to fall asleep, which the last part of the test
    // depends on.
    Run(200);
    ASSERT_TRUE(BodyOf(resting).IsSleeping());
    SceneObject* floating = Crate({0, 10, 0});

    Physics::SetGravity({0, 0, 0});
    EXPECT_EQ(Physics::Gravity(), Vector3(0));
    BodyOf(floating).SetVelocity(Vector3(0));
    Run(25);
    EXPECT_NEAR(PositionOf(floating).y, 10.0f, 1e-4f);

    Physics::SetGravity({0, 30, 0});  // up, even for the sleeper
    // Half a second at 30 gives a speed of 15. The sleeper rises only if the change of gravity
    // also wakes it.
    Run(25);
    EXPECT_NEAR(BodyOf(floating).Velocity().y, 15.0f, 0.01f);
    EXPECT_GT(PositionOf(resting).y, 2.0f);
}

TEST_F(RigidbodyTest, GravityOffKeepsABodyFloating) {
    SceneObject* crate = Crate();
    BodyOf(crate).SetUseGravity(false);
    Run(50);
    // Compared exactly, since without gravity nothing may move the crate at all.
    EXPECT_EQ(PositionOf(crate).y, 10.0f);
    BodyOf(crate).SetUseGravity(true);
    Run(10);
    EXPECT_LT(PositionOf(crate).y, 9.9f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBody) {
    SceneObject* crate = Crate();
    Run(10);
    // A teleport changes the pose but keeps the velocity. After ten steps this is about -1.96, so
    // the next step moves the crate from 20 to roughly 19.96.
    const float speed = BodyOf(crate).Velocity().y;
    crate->GetTransform().SetPosition({4, 20, 0});
    Run(1);
    EXPECT_NEAR(PositionOf(crate).x, 4.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(crate).y, 20.0f + (speed - 9.81f * STEP) * STEP, 1e-3f);
}

TEST_F(RigidbodyTest, InterpolationShowsPosesBetweenFixedSteps) {
    struct Sample {
        RigidbodyInterpolation mode;
        std::vector<float> xs;
    };
    std::vector<Sample> samples{{RigidbodyInterpolation::None, {}},
                                {RigidbodyInterpolation::Interpolate, {}}};
    for (Sample& sample : samples) {
        // Box names no world, so the crate has to land in the one created last. A new world per
        // mode starts both runs from the same state.
        World local;
        SceneObject* crate = Box("crate", {0, 0, 0}, Vector3(0.5f), Motion::Dynamic);
        Rigidbody& body = BodyOf(crate);
        body.SetUseGravity(false);
        body.SetInterpolation(sample.mode);
        body.SetVelocity({1, 0, 0});
        for (int i = 0; i < 12; ++i) {
            local.Tick(0.005f);  // four frames per fixed step
            sample.xs.push_back(PositionOf(crate).x);
        }
    }
    // Without interpolation the pose jumps once per step and holds in between.
    const std::vector<float>& raw = samples[0].xs;
    // Frame 4 ends at 0.025 s and frame 6 at 0.035 s, both between the fixed steps at 0.02 and
    // 0.04.
    EXPECT_EQ(raw[4], raw[5]);
    EXPECT_EQ(raw[5], raw[6]);
    // With it, every frame moves on and trails the simulation by at most a step.
    const std::vector<float>& smooth = samples[1].xs;
    for (std::size_t i = 4; i < smooth.size(); ++i) {  // from the second step on
        EXPECT_GT(smooth[i], smooth[i - 1]) << i;
        EXPECT_LE(smooth[i], raw[i] + 1e-6f);
        // At 1 unit per second one step covers 0.02, the largest lag allowed; 1e-6 absorbs
        // rounding.
        EXPECT_GE(smooth[i], raw[i] - 0.02f - 1e-6f);
    }
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithAWarning) {
    LogCapture capture;
    SceneObject* crate = Crate();
    Rigidbody& body = BodyOf(crate);
    body.SetMass(-3.0f);
    EXPECT_GT(body.Mass(), 0.0f);
    body.SetVelocity({NAN, 0, 0});
    body.SetAngularVelocity({0, INFINITY, 0});
    Physics::SetGravity({0, NAN, 0});
    // One warning for each of the four refused calls. The old values stay in force, as the gravity
    // check shows.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4u);
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    Run(5);
    EXPECT_TRUE(std::isfinite(PositionOf(crate).x));
}

TEST_F(RigidbodyTest, FrozenRotationStaysUprightWhenHitOffCentre) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Motion::Static);
    SceneObject* crate = Box("crate", {0, 0.5f, 0}, Vector3(1), Motion::Dynamic);
    BodyOf(crate).SetFreezeRotation(true);
    // Aimed above the crate's centre and 0.4 to its side, so the blow would tip and turn a crate
    // that was free to rotate.
    SceneObject* ball = Ball("ball", {-3, 0.9f, 0.4f}, 0.1f, Motion::Dynamic);
    BodyOf(ball).SetMass(5.0f);
    BodyOf(ball).SetVelocity({10, 0, 0});
    Run(50);
    EXPECT_LT(glm::degrees(glm::angle(crate->GetTransform().Rotation())), 0.01f);
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, TransformsThatAreNotNumbersNeverReachTheSimulation) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Motion::Static);
    SceneObject* broken = Crate({0, 1, 0});
    SceneObject* healthy = Crate({3, 1, 0});
    Run(5);
    LogCapture log;
    broken->GetTransform().SetPosition({NAN, 1, 0});
    // Covers the other way in: an object that is not finite from the start, where the broken crate
    // turns bad after it has been simulated.
    SceneObject* born = Box("born", {INFINITY, 0, 0}, Vector3(1), Motion::Static);
    Run(60);
    EXPECT_GE(log.CountContaining(LogLevel::Warning, "not a finite number"), 1u);
    // One bad object must not spoil the rest: its neighbour still settles and ray casts still find
    // something.
    EXPECT_NEAR(PositionOf(healthy).y, 0.25f, 0.01f);
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}));
    (void)born;
}

}  // namespace

namespace {

// Objects that do not move under the simulation keep no pairs with each other; a body let go
// again must find what it rests on or falls on, whatever that is.
TEST_F(RigidbodyTest, ABodyLetGoAgainCollidesWithWhatStoodStillBesideIt) {
    struct Case {
        const char* name;
        Motion floor;
        // Keeps the setups apart: floors 4 wide at 0 and 10 do not meet. The index of a case is
        // also the index of its crate.
        float x;
    };
    const Case cases[] = {{"static floor", Motion::Static, 0},
                          {"kinematic floor", Motion::Kinematic, 10}};
    std::vector<SceneObject*> crates;
    for (const Case& c : cases) {
        Box("floor", {c.x, -0.5f, 0}, {4, 1, 4}, c.floor);
        crates.push_back(Box("crate", {c.x, 0.25f, 0}, Vector3(0.5f), Motion::Kinematic));
    }
    Run(20);
    // Everything is static or kinematic here, so nothing counts as awake and no contact has been
    // formed yet.
    EXPECT_EQ(PhysicsWorld::Of(world).AwakeBodyCount(), 0u);
    for (SceneObject* crate : crates)
        BodyOf(crate).SetIsKinematic(false);
    Run(50);
    for (std::size_t i = 0; i < crates.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(PositionOf(crates[i]).y, 0.25f, 0.02f) << "it fell through the floor";
        // Second round: the crate is held again and lifted to 2, so on release it has to find a
        // floor it is not touching.
        BodyOf(crates[i]).SetIsKinematic(true);
        crates[i]->GetTransform().SetPosition({cases[i].x, 2, 0});
    }
    Run(5);
    for (SceneObject* crate : crates)
        BodyOf(crate).SetIsKinematic(false);
    // The fall of 1.75 takes about 0.6 s, which leaves the rest of the 1.5 s for settling.
    Run(75);
    for (std::size_t i = 0; i < crates.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(PositionOf(crates[i]).y, 0.25f, 0.02f) << "it fell through the floor";
    }
}

TEST_F(RigidbodyTest, OnlyDynamicBodiesThatAreAwakeCountAsAwake) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Motion::Static);
    Box("post", {4, 0.5f, 0}, Vector3(1), Motion::Kinematic);
    SceneObject* crate = Crate({0, 2, 0});
    Run(1);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    // Just the crate: the ground has no body and the post is kinematic.
    EXPECT_EQ(physics.AwakeBodyCount(), 1u);
    Run(250);
    ASSERT_TRUE(BodyOf(crate).IsSleeping());
    EXPECT_EQ(physics.AwakeBodyCount(), 0u);
    BodyOf(crate).WakeUp();
    // The count follows WakeUp at once, without a step in between.
    EXPECT_EQ(physics.AwakeBodyCount(), 1u);
}

}  // namespace
