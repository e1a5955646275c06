/*
 * Checks collisions from the scene down to the callbacks. The tests build small scenes with the
 * helpers of the physics fixture, step them with Run and read where bodies ended up or what the
 * ContactRecorder components collected. They cover the place and direction of contacts, the single
 * report each side gets when a contact starts, its moment within the frame, the pairs that report,
 * and objects or meshes that are removed, broken or empty. A recorder has to be added before the
 * steps that bring the collision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

constexpr float CAKE_RADIUS = 2.0f;
constexpr float CAKE_HEIGHT = 1.0f;
// The cake has 64 flat sides, which lie at most 2 * (1 - cos(pi / 64)), about 0.0024, inside the
// true radius. The tolerance covers that and leaves the rest for the solver.
constexpr float SURFACE_TOLERANCE = 0.02f;

class ContactTest : public PhysicsTest {
protected:
    /// Steps until the recorder hears of a collision; false if it never does.
    bool RunUntilCollision(const ContactRecorder& recorder, int maxSteps = 300) {
        // The recorder is checked before each step, so running stops right after the first report.
        // Positions read afterwards are those at the moment of contact and not at rest.
        for (int i = 0; i < maxSteps && recorder.collisions.empty(); ++i)
            Run(1);
        return !recorder.collisions.empty();
    }

    SceneObject* Cake() {
        SceneObject* cake = Mesh("cake", CakeMesh(CAKE_RADIUS, CAKE_HEIGHT, 64));
        cakeRecorder = cake->AddComponent<ContactRecorder>();
        return cake;
    }

    // Null until Cake has been called, so a test that builds another floor must not read it.
    ContactRecorder* cakeRecorder = nullptr;
};

struct SurfaceCase {
    std::string name;
    Vector3 start;
    Vector3 velocity;
    // Off for the sideways throw, so that the box keeps its height of 0.5 and meets the side
    // halfway up.
    bool gravity;
    /// Distance of a world point from the part of the cake the box should hit.
    std::function<float(const Vector3&)> distanceFromSurface;
    // Unit vector pointing out of the cake where the box should hit; normals and relative velocity
    // are measured against it.
    Vector3 outwardNormal;
    // GoogleTest finds this function through the argument's type and prints the name instead of
    // the bytes of the struct.
    friend void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }
};

class BoxOnCakeTest : public ContactTest, public testing::WithParamInterface<SurfaceCase> {};

TEST_P(BoxOnCakeTest, ReportsEveryContactPointOnTheSurfaceToBothSides) {
    const SurfaceCase& c = GetParam();
    SceneObject* cake = Cake();
    SceneObject* box = Box("box", c.start, Vector3(0.2f), Motion::Dynamic);
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUseGravity(c.gravity);
    body->SetVelocity(c.velocity);
    auto* boxRecorder = box->AddComponent<ContactRecorder>();

    ASSERT_TRUE(RunUntilCollision(*boxRecorder));
    const Collision& seenByBox = boxRecorder->collisions.front();
    EXPECT_EQ(seenByBox.collider.Get(), cake->GetComponent<MeshCollider>());
    EXPECT_EQ(seenByBox.GetSceneObject(), cake);
    // The cake has a collider but no Rigidbody, so this is empty. In the cake's own report it
    // holds the body of the box.
    EXPECT_FALSE(seenByBox.rigidbody);
    ASSERT_GT(seenByBox.ContactCount(), 0);
    for (const ContactPoint& p : seenByBox.contacts) {
        EXPECT_LT(c.distanceFromSurface(p.point), SURFACE_TOLERANCE)
            << p.point.x << " " << p.point.y << " " << p.point.z << " n " << p.normal.x << " "
            << p.normal.y << " " << p.normal.z << " sep " << p.separation << " box "
            << PositionOf(box).y;
        // Half the diagonal of a 0.2 box is 0.1 * sqrt(3), about 0.173, so a point on the box lies
        // within 0.2 of its centre however it is turned.
        EXPECT_LT(glm::length(p.point - PositionOf(box)), 0.2f);
        // For unit vectors, 0.9 lets the normal lean by about 25 degrees. The sign counts too: the
        // box must get the normal that points out of the cake, towards itself.
        EXPECT_GT(glm::dot(p.normal, c.outwardNormal), 0.9f);
        EXPECT_EQ(p.thisCollider.Get(), box->GetComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider.Get(), cake->GetComponent<MeshCollider>());
    }
    // The box was moving into the cake: the cake comes towards it, seen from the box.
    EXPECT_GT(glm::dot(seenByBox.relativeVelocity, c.outwardNormal), 0.5f);

    ASSERT_EQ(cakeRecorder->collisions.size(), 1u);
    const Collision& seenByCake = cakeRecorder->collisions.front();
    EXPECT_EQ(seenByCake.collider.Get(), box->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByCake.rigidbody.Get(), body);
    // The loop reads both reports by one index, so the counts must match first. Both sides get the
    // same points in the same order, with each normal turned towards the object that receives the
    // report.
    ASSERT_EQ(seenByCake.ContactCount(), seenByBox.ContactCount());
    for (int i = 0; i < seenByCake.ContactCount(); ++i) {
        EXPECT_EQ(seenByCake.GetContact(i).point, seenByBox.GetContact(i).point);
        EXPECT_EQ(seenByCake.GetContact(i).normal, -seenByBox.GetContact(i).normal);
    }

    // Resting (or sliding) on the cake is one contact, not one per step.
    Run(100);
    EXPECT_EQ(boxRecorder->collisions.size(), 1u);
    EXPECT_EQ(cakeRecorder->collisions.size(), 1u);
}

// In the fast fall the box starts at 20 units a second, so a step longer than 0.01 s moves it by
// more than its own edge of 0.2, and it must still be stopped at the top. The last argument puts
// the case name into the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cake, BoxOnCakeTest,
    testing::Values(SurfaceCase{"DroppedOnTop",
                                {0.3f, 2.5f, -0.4f},
                                {0, 0, 0},
                                true,
                                [](const Vector3& p) { return std::abs(p.y - CAKE_HEIGHT); },
                                {0, 1, 0}},
                    SurfaceCase{"ThrownAtTheSide",
                                {-4.0f, 0.5f, 0.05f},
                                {6, 0, 0},
                                false,
                                [](const Vector3& p) {
                                    // Distance from the upright axis less the radius; height plays
                                    // no part, so this suits the side and not the top.
                                    return std::abs(std::hypot(p.x, p.z) - CAKE_RADIUS);
                                },
                                {-1, 0, 0}},
                    SurfaceCase{"FastFallOnTop",
                                {-0.5f, 12.0f, 0.5f},
                                {0, -20, 0},
                                true,
                                [](const Vector3& p) { return std::abs(p.y - CAKE_HEIGHT); },
                                {0, 1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ContactTest, DroppedBoxComesToRestOnTheSurface) {
    Cake();
    SceneObject* box = Box("box", {0.5f, 3.0f, 0.5f}, Vector3(0.2f), Motion::Dynamic);
    Run(200);
    // The box is 0.2 high, so its centre rests half of that above the cake, at 1.1.
    EXPECT_NEAR(PositionOf(box).y, CAKE_HEIGHT + 0.1f, 0.01f);
    EXPECT_LT(glm::length(box->GetComponent<Rigidbody>()->Velocity()), 0.05f);
}

// Writes its calls into the same list as the recorder, so the order of entries is the order of
// calls. The pointer must be set before the first step, since neither method checks it for null.
class Journal : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    void FixedUpdate() override { journal->push_back("FixedUpdate"); }
    void Update() override { journal->push_back("Update"); }
};

TEST_F(ContactTest, CallbacksComeAfterFixedUpdateAndBeforeUpdateOfTheSameFrame) {
    std::vector<std::string> journal;
    Mesh("floor", Floor(5.0f));
    SceneObject* box = Box("box", {0, 0.3f, 0}, Vector3(0.2f), Motion::Dynamic);
    auto* recorder = box->AddComponent<ContactRecorder>();
    recorder->journal = &journal;
    box->AddComponent<Journal>()->journal = &journal;

    Run(60);
    // Finds the first report and looks at its neighbours: FixedUpdate just before and Update just
    // after place the callback between the two. The asserts keep it - 1 and it + 1 inside the
    // journal.
    const auto it = std::find(journal.begin(), journal.end(), "box.OnCollisionEnter");
    ASSERT_NE(it, journal.end());
    ASSERT_NE(it, journal.begin());
    ASSERT_NE(it + 1, journal.end());
    EXPECT_EQ(*(it - 1), "FixedUpdate");
    EXPECT_EQ(*(it + 1), "Update");
}

TEST_F(ContactTest, CollidersBelowABodyMoveWithItAndReportToBothObjects) {
    Mesh("floor", Floor(5.0f));
    SceneObject* body = SceneObject::Create("body");
    body->GetTransform().SetPosition({0, 1, 0});
    body->AddComponent<Rigidbody>();
    auto* bodyRecorder = body->AddComponent<ContactRecorder>();
    // The foot has a collider but no Rigidbody of its own, so it attaches to the body of its
    // parent. Its centre starts at 1 - 0.3 = 0.7 and should end at 0.1, half its size above the
    // floor.
    SceneObject* foot = SceneObject::Create("foot", &body->GetTransform());
    foot->GetTransform().SetLocalPosition({0, -0.3f, 0});
    auto* footCollider = foot->AddComponent<BoxCollider>();
    footCollider->SetSize(Vector3(0.2f));
    auto* footRecorder = foot->AddComponent<ContactRecorder>();

    EXPECT_EQ(footCollider->AttachedRigidbody(), body->GetComponent<Rigidbody>());
    Run(120);
    // One contact reaches both the object with the body and the object with the collider, and
    // thisCollider names the foot's box.
    ASSERT_EQ(bodyRecorder->collisions.size(), 1u);
    ASSERT_EQ(footRecorder->collisions.size(), 1u);
    EXPECT_EQ(footRecorder->collisions[0].contacts[0].thisCollider.Get(), footCollider);
    // The whole body fell until its foot stood on the floor.
    EXPECT_NEAR(foot->GetTransform().Position().y, 0.1f, 0.02f);
}

TEST_F(ContactTest, OnlyPairsWithADynamicBodyReport) {
    SceneObject* ground = Box("ground", {0, 0, 0}, {10, 1, 10}, Motion::Static);
    auto* groundRecorder = ground->AddComponent<ContactRecorder>();
    SceneObject* pusher = Box("pusher", {-3, 1, 0}, {1, 1, 1}, Motion::Kinematic);
    auto* pusherRecorder = pusher->AddComponent<ContactRecorder>();
    // The kinematic box sinks into the static ground: neither hears about it.
    pusher->GetTransform().SetPosition({-3, 0.8f, 0});
    // The ground reaches up to 0.5 and the lowered pusher down to 0.3, so they overlap by 0.2
    // during these steps.
    Run(5);
    EXPECT_TRUE(groundRecorder->collisions.empty());
    EXPECT_TRUE(pusherRecorder->collisions.empty());

    SceneObject* ball = Ball("ball", {0, 1.0f, 0}, 0.5f, Motion::Dynamic);
    auto* ballRecorder = ball->AddComponent<ContactRecorder>();
    Run(30);  // the ball settles on the ground
    ASSERT_EQ(ballRecorder->collisions.size(), 1u);
    EXPECT_EQ(ballRecorder->collisions[0].GetSceneObject(), ground);

    // The pusher's front face is at x = -2.5 and the near side of the ball at about -0.5. At 0.1 a
    // step they meet after some 20 moves, half of what the loop allows.
    for (int i = 0; i < 40 && pusherRecorder->collisions.empty(); ++i) {
        pusher->GetTransform().Translate({0.1f, 0, 0}, Space::World);
        Run(1);
    }
    ASSERT_EQ(pusherRecorder->collisions.size(), 1u);
    EXPECT_EQ(pusherRecorder->collisions[0].GetSceneObject(), ball);
    // One report is for the ground and one for the pusher, so the lasting contact with the ground
    // was not reported again.
    EXPECT_EQ(ballRecorder->collisions.size(), 2u);
    Run(10);
    EXPECT_GT(PositionOf(ball).x, 0.05f);  // pushed along
}

/// Destroys whatever it touches, at once, from inside the callback.
class Destroyer : public Behaviour {
public:
    int calls = 0;
    void OnCollisionEnter(const Collision& collision) override {
        ++calls;
        // The other object is gone once this returns, so nothing may be read from it afterwards.
        DestroyImmediate(collision.GetSceneObject());
    }
};

TEST_F(ContactTest, ACallbackMayDestroyTheOtherObject) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Motion::Static);
    // The crates stand at x = -1, -0.5, 0, 0.5 and 1, all beneath the bomb, which spans -1.5 to
    // 1.5.
    for (int i = 0; i < 5; ++i)
        Box("crate" + std::to_string(i), {i * 0.5f - 1.0f, 0.3f, 0}, Vector3(0.2f),
            Motion::Dynamic);
    SceneObject* bomb = Box("bomb", {0, 0.5f, 0}, {3, 0.1f, 1}, Motion::Kinematic);
    auto* destroyer = bomb->AddComponent<Destroyer>();
    // Twenty moves of 0.02 bring the bomb's underside from 0.45 to 0.05, below the 0.2 that a
    // resting crate reaches, so it meets each of them.
    for (int i = 0; i < 20; ++i) {
        bomb->GetTransform().Translate({0, -0.02f, 0}, Space::World);
        Run(1);
    }
    // The exact number of calls is left open; the count of bodies below shows that the crates are
    // gone. The static floor has no Rigidbody and does not add to it.
    EXPECT_GE(destroyer->calls, 1);
    EXPECT_EQ(world.FindObjectsOfType<Rigidbody>().size(), 1u);  // only the bomb is left
}

struct RemovalCase {
    std::string name;
    std::function<void(SceneObject& floor)> remove;
    // Empty where the removal is final, and the test then leaves out its second half.
    std::function<void(SceneObject& floor)> restore;
    friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }
};

class RemovalTest : public ContactTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, TakesTheFloorOutOfTheWorld) {
    SceneObject* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Motion::Static);
    SceneObject* crate = Box("crate", {0, 0.1f, 0}, Vector3(0.2f), Motion::Dynamic);
    Run(20);
    ASSERT_NEAR(PositionOf(crate).y, 0.1f, 0.01f);
    // Counted while the floor is still in place, as the number to compare with after removal and
    // after restoring.
    const std::size_t colliders = PhysicsWorld::Of(world).ColliderCount();

    GetParam().remove(*floor);
    Run(1);  // a destroyed object goes at the end of the frame
    EXPECT_EQ(PhysicsWorld::Of(world).ColliderCount(), colliders - 1);
    Run(30);
    // The floor fills y from 0 down to -1, so a crate centre below -0.5 has sunk past its middle.
    EXPECT_LT(PositionOf(crate).y, -0.5f);

    // A std::function made from nullptr tests false. In those cases the floor or its collider has
    // been destroyed, so there is nothing to restore.
    if (GetParam().restore) {
        GetParam().restore(*floor);
        // No step runs between restoring and counting, so the collider has to be back at once.
        EXPECT_EQ(PhysicsWorld::Of(world).ColliderCount(), colliders);
        crate->GetTransform().SetPosition({0, 1, 0});
        // The crate has gained speed while falling, and moving it does not stand for stopping it,
        // so the velocity is cleared before the second drop.
        crate->GetComponent<Rigidbody>()->SetVelocity(Vector3(0));
        Run(60);
        EXPECT_NEAR(PositionOf(crate).y, 0.1f, 0.01f);  // caught by the floor again
    }
}

INSTANTIATE_TEST_SUITE_P(
    Floor, RemovalTest,
    testing::Values(
        RemovalCase{"DisabledCollider",
                    [](SceneObject& f) { f.GetComponent<BoxCollider>()->SetEnabled(false); },
                    [](SceneObject& f) { f.GetComponent<BoxCollider>()->SetEnabled(true); }},
        RemovalCase{"DeactivatedObject", [](SceneObject& f) { f.SetActive(false); },
                    [](SceneObject& f) { f.SetActive(true); }},
        RemovalCase{"DestroyedObject", [](SceneObject& f) { Destroy(&f); }, nullptr},
        RemovalCase{"DestroyedCollider",
                    [](SceneObject& f) { Destroy(f.GetComponent<BoxCollider>()); }, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(ContactTest, MeshWithBrokenIndicesKeepsItsGoodTrianglesAndWarns) {
    LogCapture capture;
    TriangleList floor = Floor(5.0f);
    // The two good triangles are followed by 0, 1, 99, which points past the four vertices, and by
    // a lone 2, which makes no triangle. These two faults match the two warnings expected below.
    floor.indices.insert(floor.indices.end(), {0, 1, 99, 2});
    SceneObject* mesh = Mesh("floor", floor);
    EXPECT_EQ(mesh->GetComponent<MeshCollider>()->SharedMesh()->TriangleCount(), 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    SceneObject* crate = Box("crate", {0, 1, 0}, Vector3(0.2f), Motion::Dynamic);
    Run(100);
    EXPECT_NEAR(PositionOf(crate).y, 0.1f, 0.01f);
}

TEST_F(ContactTest, EmptyMeshColliderCollidesWithNothing) {
    Mesh("nothing", TriangleList{});
    SceneObject* crate = Box("crate", {0, 1, 0}, Vector3(0.2f), Motion::Dynamic);
    Run(50);
    // The crate starts at 1 and passes y = 0, where the floors of the other drop tests would have
    // held it at 0.1.
    EXPECT_LT(PositionOf(crate).y, 0.0f);
}

}  // namespace
