/*
 * Checks the tweens that drive a scene object's transform: moves, scales, turns, shakes and jumps.
 * The fixture makes one object, and tests start a tween on its transform, run the world and
 * compare position, scale or rotation at chosen moments. Rotations are compared by the angle
 * between quaternions, because one orientation can have several sets of Euler angles. The last
 * tests check what happens to such tweens when the object is destroyed or its transform is named
 * in a kill.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestWorld.h"

using namespace Engine;

namespace {

class TransformTweenTest : public Engine::Testing::TweenTestWorld {
protected:
    // Seeding Random with a fixed number makes whatever is drawn from it repeat from run to run,
    // so limits on the size of a shake do not pass or fail by chance.
    TransformTweenTest() {
        object = world.CreateObject("object");
        transform = &object->GetTransform();
        Random::InitState(7);
    }

    /// Degrees between the transform's local rotation and Euler angles `degrees`.
    float AngleTo(const Vector3& degrees) const {
        // Angles a full turn apart count as equal: -15 and 345 degrees give 0 here.
        return Quaternions::Angle(transform->LocalRotation(), Quaternions::Euler(degrees));
    }

    // Plain pointers to an object that the world created. Once a test destroys `object`, neither
    // pointer may be followed.
    SceneObject* object;
    Transform* transform;
};

MATCHER_P(Near, expected, "") {
    return Vectors::Distance(arg, expected) < 1e-4f;
}

TEST_F(TransformTweenTest, MovesInWorldOrLocalSpace) {
    SceneObject* parent = world.CreateObject("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    transform->SetParent(&parent->GetTransform(), false);
    // Move takes a world position and LocalMove one relative to the parent. With the parent at x =
    // 10, the local target of 2 is read back as 12 in world space.
    Tweens::Move(*transform, {10, 4, 0}, 1.0f).SetEase(Ease::Linear);
    Run(1.0f);
    EXPECT_THAT(transform->Position(), Near(Vector3(10, 4, 0)));
    Tweens::LocalMove(*transform, {2, 0, 0}, 1.0f);
    Run(1.0f);
    EXPECT_THAT(transform->Position(), Near(Vector3(12, 0, 0)));
}

TEST_F(TransformTweenTest, OneAxisMovesAndTheOthersStayFree) {
    Tweens::LocalMoveZ(*transform, -0.5f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // Sets x and y in the middle of the tween but hands z back unchanged. A tween that wrote the
    // whole vector would put x and y back to 0 on its next frame.
    transform->SetLocalPosition({3, 1, transform->LocalPosition().z});
    Run(0.5f);
    EXPECT_THAT(transform->LocalPosition(), Near(Vector3(3, 1, -0.5f)));
}

TEST_F(TransformTweenTest, ScalesUniformlyOrPerAxis) {
    transform->SetLocalScale(Vector3(0));
    // A single number scales all three axes, while the vector further down gives each axis its own
    // end.
    Tweens::Scale(*transform, 1, 0.5f).SetEase(Ease::OutBack);
    Run(0.25f);
    EXPECT_GT(transform->LocalScale().x, 1.0f) << "OutBack overshoots on the way";
    Run(0.25f);
    EXPECT_THAT(transform->LocalScale(), Near(Vector3(1)));
    Tweens::Scale(*transform, {1, 2, 3}, 0.5f);
    Run(0.5f);
    EXPECT_THAT(transform->LocalScale(), Near(Vector3(1, 2, 3)));
}

// All angles are absolute and in degrees, and the turn starts from z = 30. The halfway value tells
// modes apart that share an end: Fast and FastBeyond360 both reach 300, but one passes -15 (30
// less half of 90) and the other 165 (30 plus half of 270).
struct RotateCase {
    RotateMode mode;
    Vector3 target;
    Vector3 atHalf;
    Vector3 atEnd;
};

class RotateModeTest : public TransformTweenTest,
                       public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateModeTest, TurnsTheWayItsModeSays) {
    const RotateCase& c = GetParam();
    transform->SetLocalRotation(Quaternions::Euler(0, 0, 30));
    Tweens::LocalRotate(*transform, c.target, 1.0f, c.mode).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_LT(AngleTo(c.atHalf), 0.05f);
    Run(0.5f);
    EXPECT_LT(AngleTo(c.atEnd), 0.05f);
}

// From z = 30 degrees.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotateModeTest,
    ::testing::Values(
        // The short way from 30 to 300 goes down through 0.
        RotateCase{RotateMode::Fast, {0, 0, 300}, {0, 0, -15}, {0, 0, 300}},
        // Beyond 360: every degree from 30 up to 300, or further round.
        RotateCase{RotateMode::FastBeyond360, {0, 0, 300}, {0, 0, 165}, {0, 0, 300}},
        RotateCase{RotateMode::FastBeyond360, {0, 0, -360}, {0, 0, -165}, {0, 0, 0}},
        // Added in own axes: by 360 comes back round.
        RotateCase{RotateMode::LocalAxisAdd, {0, 0, 360}, {0, 0, 210}, {0, 0, 30}}));

TEST_F(TransformTweenTest, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
    transform->SetLocalRotation(Quaternions::Euler(90, 0, 0));
    Tweens::LocalRotate(*transform, {0, 0, 90}, 1.0f, RotateMode::LocalAxisAdd);
    Run(1.0f);
    // Quaternion products do not commute. A turn about the object's own axes is multiplied on the
    // right, one about the world's axes on the left, as in the second check below.
    const Quaternion expected = Quaternions::Euler(90, 0, 0) * Quaternions::Euler(0, 0, 90);
    EXPECT_LT(Quaternions::Angle(transform->LocalRotation(), expected), 0.05f);
    Tweens::Rotate(*transform, {0, 90, 0}, 1.0f, RotateMode::WorldAxisAdd);
    Run(1.0f);
    EXPECT_LT(
        Quaternions::Angle(transform->LocalRotation(), Quaternions::Euler(0, 90, 0) * expected),
        0.05f);
}

// 360 degrees in 2 s make 45 per sample. The twelve samples cover 3 s, or one and a half loops, so
// they show that the turn goes on from 360 without a jump. The comparison uses DeltaAngle because
// the angle read back may differ from the running total by whole turns.
TEST_F(TransformTweenTest, AnIncrementalTurnBeyond360KeepsTurning) {
    Tweens::LocalRotate(*transform, {0, 0, 360}, 2.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    std::vector<float> angles;
    for (int i = 0; i < 12; ++i) {
        Run(0.25f);
        angles.push_back(transform->LocalEulerAngles().z);
    }
    // 45 degrees every quarter second, round and round.
    for (std::size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(Mathf::DeltaAngle(angles[i], 45.0f * static_cast<float>(i + 1)), 0.0f, 0.05f);
}

// Created paused, the spin must not move during the first 0.5 s, and Restart both rewinds and
// plays it. After 0.25 s it stands at 90 degrees, and one whole loop later at 90 again.
TEST_F(TransformTweenTest, AnEndlessSpinCanWaitPausedAndStartAgain) {
    Tween spin = Tweens::LocalRotate(*transform, {0, 0, 360}, 1.0f, RotateMode::LocalAxisAdd)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1)
                     .Pause();
    Run(0.5f);
    EXPECT_LT(AngleTo({0, 0, 0}), 0.05f);
    spin.Restart();
    Run(0.25f);
    EXPECT_LT(AngleTo({0, 0, 90}), 0.05f);
    Run(1.0f);
    EXPECT_LT(AngleTo({0, 0, 90}), 0.05f);
}

TEST_F(TransformTweenTest, RotatesTheShortestWayToAQuaternion) {
    // Looking along (1, 0, 1) is a turn of 45 degrees from the identity, hence 22.5 at half time.
    const Quaternion look = Quaternions::LookRotation({1, 0, 1});
    Tweens::Rotate(*transform, look, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(Quaternions::Angle(transform->Rotation(), Quaternions::Identity()), 22.5f, 0.05f);
    Run(0.5f);
    EXPECT_LT(Quaternions::Angle(transform->Rotation(), look), 0.05f);
}

TEST_F(TransformTweenTest, APositionShakeSwingsThenFadesBackToTheStart) {
    const Vector3 start{1, 2, 3};
    transform->SetLocalPosition(start);
    Tween shake = Tweens::ShakePosition(*transform, 1.0f, 0.5f, 10, 90, true);
    std::vector<float> offsets;
    // Ticks frame by frame instead of calling Run, because the swing in between matters and not
    // only the end.
    for (int i = 0; i < 64; ++i) {
        world.Tick(STEP);
        offsets.push_back(Vectors::Distance(transform->LocalPosition(), start));
    }
    // Compares the largest offset of the first 16 frames with that of the last 8. The early one
    // must be a real swing within the strength of 0.5, and the late one under 30 percent of it,
    // which shows the fade.
    const float early = *std::max_element(offsets.begin(), offsets.begin() + 16);
    const float late = *std::max_element(offsets.end() - 8, offsets.end());
    EXPECT_GT(early, 0.2f);
    EXPECT_LE(early, 0.5f + 1e-4f);
    EXPECT_LT(late, early * 0.3f);
    EXPECT_THAT(transform->LocalPosition(), Near(start));
    EXPECT_FALSE(shake.IsActive());
}

// Without a fade the swings do not die down by themselves, so the return to the start is checked
// separately. `largest` is gathered in OnUpdate while the shake runs, since after Run only the end
// can be seen; it also proves that the object moved at all.
TEST_F(TransformTweenTest, ARotationShakeWithoutFadeStillEndsWhereItBegan) {
    const Quaternion start = Quaternions::Euler(0, 45, 0);
    transform->SetLocalRotation(start);
    float largest = 0.0f;
    Tweens::ShakeRotation(*transform, 0.25f, {30, 30, 30}, 10, 45, false).OnUpdate([&] {
        largest = std::max(largest, Quaternions::Angle(transform->LocalRotation(), start));
    });
    Run(0.5f);
    EXPECT_GT(largest, 10.0f);
    EXPECT_LT(Quaternions::Angle(transform->LocalRotation(), start), 0.01f);
}

TEST_F(TransformTweenTest, ShakesWithoutRandomnessSwingAlongOneLine) {
    Tweens::ShakePosition(*transform, 1.0f, 1.0f, 10, 0, false);
    std::vector<Vector3> positions;
    for (int i = 0; i < 32; ++i) {
        world.Tick(STEP);
        positions.push_back(transform->LocalPosition());
    }
    // The shake starts at the origin, so positions are offsets. The cross product with a unit
    // vector is as long as the distance from the line through the origin, so swings to either side
    // of the start count as on the line.
    const Vector3 line = Vectors::Normalized(positions[3]);
    for (const Vector3& p : positions)
        EXPECT_LT(glm::length(glm::cross(p, line)), 1e-3f);
}

TEST_F(TransformTweenTest, AJumpPassesTheTopOfItsArcAndLandsOnTheTarget) {
    // Halfway along, x and z are half done and y is at the full height of 3, as start and end lie
    // level.
    Tweens::LocalJump(*transform, {4, 0, -10}, 3.0f, 1, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_THAT(transform->LocalPosition(), Near(Vector3(2, 3, -5)));
    Run(0.5f);
    EXPECT_THAT(transform->LocalPosition(), Near(Vector3(4, 0, -10)));
}

TEST_F(TransformTweenTest, SeveralHopsTouchDownBetweenArcs) {
    transform->SetPosition({0, 1, 0});
    // Two hops of 0.5 s, each 1 high, ride on a straight climb from 1 to 3. At 0.25 s the climb is
    // at 1.5 and the arc adds its full 1; at 0.5 s the arc adds nothing, which leaves 2.
    Tweens::Jump(*transform, {0, 3, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FLOAT_EQ(transform->Position().y, 1.5f + 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(transform->Position().y, 2.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(transform->Position().y, 3.0f);
}

TEST_F(TransformTweenTest, TweensDieQuietlyWithTheirTransform) {
    int completions = 0;
    Tween move = Tweens::LocalMove(*transform, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    // Clears the target, so that only the tie to the transform itself can end this tween.
    Tween shake = Tweens::ShakeRotation(*transform, 1.0f).SetTarget(nullptr);
    Tween sequence = Tweens::Sequence().Append(Tweens::Scale(*transform, 2, 1.0f));
    Run(0.25f);
    DestroyImmediate(object);
    // By 1.25 s the move would have finished anyway, so the completion count of 0 is what tells a
    // quiet death from a normal end.
    Run(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive()) << "the transform guards the tween whatever its target";
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(sequence.IsActive()) << "the sequence skips the dead tween and ends on time";
}

TEST_F(TransformTweenTest, KillReachesEveryTweenOfATransform) {
    Tweens::LocalMove(*transform, {1, 0, 0}, 1.0f);
    Tweens::Scale(*transform, 2, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(transform));
    // Finds both tweens although no SetTarget was called, so the transform is their target from
    // the start. With `true` they jump to their ends before dying, and they do so without a single
    // frame having run.
    EXPECT_EQ(Tweens::Kill(transform, true), 2);
    EXPECT_THAT(transform->LocalPosition(), Near(Vector3(1, 0, 0)));
    EXPECT_THAT(transform->LocalScale(), Near(Vector3(2)));
}

}  // namespace
