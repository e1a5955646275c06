// Pieces landing on real bodies: a falling piece freezes on its first contact but not on a
// physical piece, a physical piece sticks on the cake but falls on at the rim, a physical
// piece is kept slow sideways, and a pour that has come to rest leaves the solver.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Layers.h"
#include "game/geometry/Polyline.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "tests/game/tools/sprinkles/SprinklesWorld.h"

namespace Tavi {
namespace {

using Engine::Vector3;

// Fixture that drops single pieces from a set onto a flat top and lets the physics run. The tests
// read the result from the piece's flags and from whether its body has become kinematic, which is
// how a piece leaves the solver.
class SprinkleObjectTest : public Testing::SprinklesWorld {
protected:
    /// One piece dropped by a set on the flat top at (x, y) of the top's plane.
    SprinkleObject* Drop(SprinkleAnimation type, Engine::Vector2 at) {
        // Each call makes a new surface and a new set, so pieces of two calls never belong to the
        // same set.
        Sprinkles* set = MakeSet(*MakeSurface());
        line = std::make_shared<Polyline>(
            std::vector<Engine::Vector2>{at, at + Engine::Vector2(1, 0)});
        // The set starts at the line's first point, so the piece generated next falls from above
        // `at`. The line's direction does not matter here, as nothing travels along it.
        set->Begin(line, line->StartPosition(), type, false);
        return set->GenerateObject();
    }

    // Held by the fixture so that the line outlives the call to Drop; the next call replaces it.
    std::shared_ptr<Polyline> line;
};

TEST_F(SprinkleObjectTest, FallingPieceFreezesOnTheCakeAboveTheLowestContactInItsFirstPose) {
    SprinkleObject* piece = Drop(SprinkleAnimation::Simulate, {0.2f, 0.1f});
    ASSERT_NE(piece, nullptr);
    // Taken before the fall, to show below that landing does not turn the piece.
    const Engine::Quaternion start = piece->GetTransform().LocalRotation();
    // Pieces start 1.2 above the top.
    EXPECT_NEAR(piece->GetTransform().Position().y, TOP + 1.2f, 1e-4);
    Run(1.5f);
    EXPECT_TRUE(piece->Rigidbody()->IsKinematic());
    EXPECT_TRUE(piece->OnSurface());
    EXPECT_FALSE(piece->OnTable());
    // A landed piece goes back to None, so its state tells it from one that is still falling.
    EXPECT_EQ(piece->AnimationType(), SprinkleAnimation::None);
    EXPECT_NEAR(piece->GetTransform().Position().y, TOP + piece->Radius(), 0.02f);
    EXPECT_NEAR(piece->GetTransform().Position().x, 0.2f, 1e-3);
    const Engine::Quaternion now = piece->GetTransform().LocalRotation();
    // A quaternion and its negative are the same rotation, so only the size of the product counts;
    // 1 means an unchanged pose.
    EXPECT_NEAR(std::abs(glm::dot(now, start)), 1, 1e-5);
}

TEST_F(SprinkleObjectTest, FallingPieceKeepsFallingThroughAPhysicalPiece) {
    // A physical piece lying in the way, 0.5 above the top.
    Engine::SceneObject* other = Engine::SceneObject::Create("Physical piece");
    other->SetLayer(Layers::Gameplay);
    other->GetTransform().SetPosition({0.2f, TOP + 0.5f, 0});
    // Kinematic, so the obstacle hangs in the air and is not pushed down by the piece.
    other->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    other->AddComponent<Engine::BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});

    SprinkleObject* piece = Drop(SprinkleAnimation::Simulate, {0.2f, 0});
    Run(0.6f);  // it touched the other piece after 0.38 s
    // Contact with a piece on the Gameplay layer does not count as landing. The body stays free
    // and is merely held up by the obstacle.
    EXPECT_FALSE(piece->Rigidbody()->IsKinematic()) << "the piece on layer 8 is no floor";
    EXPECT_EQ(piece->AnimationType(), SprinkleAnimation::Simulate);
    EXPECT_GT(piece->GetTransform().Position().y, TOP + 0.5f);

    // With the obstacle gone the fall goes on, and the first contact with the cake freezes the
    // piece as usual.
    other->SetActive(false);
    Run(1);
    EXPECT_TRUE(piece->Rigidbody()->IsKinematic());
    EXPECT_TRUE(piece->OnSurface());
    EXPECT_NEAR(piece->GetTransform().Position().y, TOP + piece->Radius(), 0.02f);
}

TEST_F(SprinkleObjectTest, APieceAtRestOffTheCakeLeavesTheSolver) {
    Engine::SceneObject* other = Engine::SceneObject::Create("Physical piece");
    other->SetLayer(Layers::Gameplay);
    other->GetTransform().SetPosition({0.2f, TOP + 0.5f, 0});
    // A collider without a rigidbody does not move, so it is a fixed shelf 0.5 above the top.
    other->AddComponent<Engine::BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});
    SprinkleObject* piece = Drop(SprinkleAnimation::Physics, {0.2f, 0});
    Run(0.6f);
    // The first contact was not with the cake, so the piece does not stick and is left to the
    // solver.
    EXPECT_TRUE(piece->OutOfEdge()) << "bounced off another piece, it falls free";
    EXPECT_FALSE(piece->Rigidbody()->IsKinematic());
    // The piece has to be still for REST_TIME before it is frozen; the extra 0.5 s covers the time
    // it needs to settle.
    Run(SprinkleObject::REST_TIME + 0.5f);
    EXPECT_TRUE(piece->Rigidbody()->IsKinematic()) << "resting on the other piece";
    EXPECT_FALSE(piece->OnSurface());
    EXPECT_GT(piece->GetTransform().Position().y, TOP + 0.5f);
}

// Two pieces of the falling kind on the same spot. The second must end at the same height as the
// first, not on top of it.
TEST_F(SprinkleObjectTest, FallingPiecesPassThroughEachOther) {
    SprinkleObject* lower = Drop(SprinkleAnimation::Simulate, {0, 0});
    Run(1);
    ASSERT_TRUE(lower->Rigidbody()->IsKinematic());
    SprinkleObject* upper = Drop(SprinkleAnimation::Simulate, {0, 0});
    Run(1);
    EXPECT_TRUE(upper->OnSurface()) << "it landed on the cake, not on the other piece";
    EXPECT_NEAR(upper->GetTransform().Position().y, TOP + upper->Radius(), 0.02f);
}

TEST_F(SprinkleObjectTest, PhysicalPieceSticksOnTheCakeAndFallsOffAtTheRim) {
    struct Case {
        float x;
        bool sticks;
    };
    // Both signs of x are tried on the cake. At 1.4 the piece still touches the cake, but so near
    // the rim that it must not stick.
    for (const Case& c : {Case{0.2f, true}, Case{-0.9f, true}, Case{1.4f, false}}) {
        SCOPED_TRACE(c.x);
        SprinkleObject* piece = Drop(SprinkleAnimation::Physics, {c.x, 0});
        Run(0.9f);
        EXPECT_TRUE(piece->OnSurface()) << "it touched the cake first";
        // OnSurface is true in all three cases; what differs is whether the body is frozen or left
        // free with OutOfEdge set.
        EXPECT_EQ(piece->Rigidbody()->IsKinematic(), c.sticks);
        EXPECT_EQ(piece->OutOfEdge(), !c.sticks);
        if (c.sticks) {
            EXPECT_NEAR(piece->GetTransform().Position().y, TOP, 0.1f);
            continue;
        }
        // Nudged over the rim, the free piece drops to the table.
        piece->Rigidbody()->SetVelocity({2, 0, 0});
        // Two seconds for the push of 2 units per second to carry the piece over the rim and for
        // the fall to the table.
        Run(2);
        EXPECT_TRUE(piece->OnTable());
        EXPECT_LT(piece->GetTransform().Position().y, 0.2f);
    }
}

TEST_F(SprinkleObjectTest, PhysicalPieceIsKeptSlowSidewaysAndFallsStraightDown) {
    SprinkleObject* straight = Drop(SprinkleAnimation::Physics, {-0.5f, 0});
    SprinkleObject* pushed = Drop(SprinkleAnimation::Physics, {0.5f, 0});
    // The sideways speed is hypot(3, 4) = 5. It must come down to maxSpeed while the ratio 3 / -4
    // = -0.75 is kept, so both parts shrink by the same factor.
    pushed->Rigidbody()->SetVelocity({3, 0, -4});
    Run(2 * FRAME);
    const Vector3 v = pushed->Rigidbody()->Velocity();
    EXPECT_NEAR(std::hypot(v.x, v.z), pushed->maxSpeed, 0.02f);
    EXPECT_NEAR(v.x / v.z, -0.75f, 0.01f) << "clamped along its direction";
    EXPECT_LT(v.y, 0) << "falling is not limited";
    // The other piece was never pushed and must not drift while it falls.
    Run(0.3f);
    EXPECT_NEAR(straight->GetTransform().Position().x, -0.5f, 1e-4);
    EXPECT_NEAR(straight->GetTransform().Position().z, 0, 1e-4);
}

TEST_F(SprinkleObjectTest, APieceTurningSoSlowlyThatNoPointOfItMovesHasComeToRest) {
    struct Case {
        // A corner moves at turn times 0.087: about 0.026 units per second for 0.3, which counts
        // as rest, and about 0.13 for 1.5, which does not.
        float turn;  // radians per second; the piece's corners lie 0.087 from its centre
        bool rests;
    };
    for (const Case& c : {Case{0, true}, Case{0.3f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.turn);
        SprinkleObject* piece = Drop(SprinkleAnimation::Physics, {0, 0});
        Engine::Rigidbody& body = *piece->Rigidbody();
        // Without gravity the piece hangs where it was dropped, and without angular drag its turn
        // keeps its speed, so the turn alone decides whether it rests.
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        Run(FRAME);
        body.SetAngularVelocity({0, c.turn, 0});
        Run(SprinkleObject::REST_TIME + 0.2f);
        EXPECT_EQ(body.IsKinematic(), c.rests);
        // The next case drops its piece on the same spot, so this one has to be out of the way.
        piece->GetSceneObject().SetActive(false);
    }
}

// Run once for each way of falling, because both must end with no body awake and no piece inside
// the cake.
TEST_F(SprinkleObjectTest, APourAtRestLeavesTheSolverAndStaysOnTheCake) {
    for (const SprinkleAnimation type : {SprinkleAnimation::Physics, SprinkleAnimation::Simulate}) {
        SCOPED_TRACE(static_cast<int>(type));
        Sprinkles* set = MakeSet(*MakeSurface(), 20);
        set->radius = 0.8f;
        line = std::make_shared<Polyline>(std::vector<Engine::Vector2>{{-0.5f, 0}, {0.5f, 0}});
        set->Begin(line, line->StartPosition(), type, true);
        // Moves to the end of the 1 unit long line in one go. Strews at 0, 0.4 and 0.8 with 20
        // pieces each make the 60 expected below.
        set->MoveTo(line->Advance(1, line->StartPosition()));
        const std::vector<SprinkleObject*> pieces = Pieces(*set);
        ASSERT_EQ(pieces.size(), 60u);
        Run(0.1f);
        // Shows that bodies were awake to begin with; without it the later count of zero would
        // prove nothing.
        EXPECT_GT(Engine::PhysicsWorld::Of(world).AwakeBodyCount(), 0u);
        Run(4);
        EXPECT_EQ(Engine::PhysicsWorld::Of(world).AwakeBodyCount(), 0u);
        for (SprinkleObject* piece : pieces) {
            EXPECT_TRUE(piece->IsKinematic());
            EXPECT_GT(piece->GetTransform().Position().y, TOP) << "inside the cake";
            // The upper limit leaves room for pieces lying on others but would catch one left
            // hanging in the air.
            EXPECT_LT(piece->GetTransform().Position().y, TOP + 0.6f);
        }
        // Clears the pour away so that the next kind starts on an empty place with no bodies left
        // over.
        for (SprinkleObject* piece : pieces)
            piece->GetSceneObject().SetActive(false);
    }
}

TEST_F(SprinkleObjectTest, APieceLandingOnOneAtRestLiesOnItAndBothLeaveTheSolver) {
    SprinkleObject* lower = Drop(SprinkleAnimation::Physics, {0.2f, 0.1f});
    Run(1);
    ASSERT_TRUE(lower->IsKinematic());
    // The exact position, compared without tolerance at the end: a frozen body must not move at
    // all when something lands on it.
    const Vector3 rest = lower->GetTransform().Position();
    SprinkleObject* upper = Drop(SprinkleAnimation::Physics, {0.2f, 0.1f});
    Run(0.5f);
    // OutOfEdge is set for a piece whose first contact is not the cake, even in the middle of the
    // top.
    EXPECT_TRUE(upper->OutOfEdge()) << "it fell on the other piece, not on the cake";
    Run(SprinkleObject::REST_TIME + 1);
    EXPECT_TRUE(upper->IsKinematic());
    EXPECT_EQ(Engine::PhysicsWorld::Of(world).AwakeBodyCount(), 0u);
    EXPECT_EQ(lower->GetTransform().Position(), rest) << "the piece at rest was pushed";
    // One edge higher than the lower piece, so it lies on it and neither sinks in nor slides off;
    // the next check limits the sideways slip to 0.05.
    EXPECT_NEAR(upper->GetTransform().Position().y, rest.y + PIECE_SCALE, 0.02f);
    EXPECT_NEAR(upper->GetTransform().Position().x, rest.x, 0.05f);
}

}  // namespace
}  // namespace Tavi
