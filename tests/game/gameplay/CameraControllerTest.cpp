/*
 * Drives a camera controller with fixed frames of 1/60 s and checks how its two animations, a move
 * and a shake, end and replace each other. The controller runs one animation at a time: starting
 * either stops the other. The world must tick for the camera to travel, so the tests start an
 * animation, let frames pass and then read the transform.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/gameplay/CameraController.h"

using namespace Engine;

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    void Frame() { world.Tick(1.0f / 60.0f); }
    // Rounds to whole frames: 1.05 s becomes 63, slightly more than the one-second move needs.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            Frame();
    }
    Transform& Camera() { return controller->GetTransform(); }

    World world;
    Tavi::CameraController* controller =
        SceneObject::Create("Camera")->AddComponent<Tavi::CameraController>();
};

TEST_F(CameraControllerTest, AMoveEndsAtThePoseLookingAtTheTarget) {
    controller->Move({0, 5, -6}, {0, 1, 0}, 1.0f);
    Seconds(1.05f);
    EXPECT_FALSE(controller->Moving());
    EXPECT_NEAR(Vectors::Distance(Camera().LocalPosition(), {0, 5, -6}), 0.0f, 1e-4f);
    const Vector3 toTarget = Vectors::Normalized(Vector3(0, 1, 0) - Vector3(0, 5, -6));
    EXPECT_NEAR(Vectors::Angle(Camera().Forward(), toTarget), 0.0f, 0.05f);
}

TEST_F(CameraControllerTest, ANewMoveStartsWhereTheCameraIsNow) {
    controller->Move({10, 0, 0}, {10, 0, 10}, 1.0f);
    Seconds(0.5f);
    const Vector3 midway = Camera().LocalPosition();
    ASSERT_GT(midway.x, 2.0f);
    ASSERT_LT(midway.x, 8.0f);
    controller->Move({0, 10, 0}, {0, 0, 0}, 1.0f);
    Frame();
    Frame();
    // The new path is about 11 units long, so constant speed would cover about 0.37 in two frames.
    // The bound of 0.1 therefore rules out a jump and also demands a gentle start.
    EXPECT_LT(Vectors::Distance(Camera().LocalPosition(), midway), 0.1f);
    Seconds(1.0f);
    EXPECT_NEAR(Vectors::Distance(Camera().LocalPosition(), {0, 10, 0}), 0.0f, 1e-4f);
}

TEST_F(CameraControllerTest, AShakeStopsAMoveAndAMoveStopsAShake) {
    controller->Move({10, 0, 0}, {10, 0, 10}, 1.0f);
    Seconds(0.3f);
    controller->Shake();
    EXPECT_FALSE(controller->Moving());
    EXPECT_TRUE(controller->Shaking());
    const Vector3 before = Camera().LocalPosition();
    Seconds(0.4f);
    EXPECT_FALSE(controller->Shaking());
    // The shake began wherever the interrupted move left the camera, so it has to return there and
    // not to the move's start or end.
    EXPECT_LT(Vectors::Distance(Camera().LocalPosition(), before), 1e-3f)
        << "a shake comes back to where it began";

    controller->Shake();
    controller->Move({0, 0, 0}, {0, 0, 1}, 0.5f);
    EXPECT_FALSE(controller->Shaking());
    controller->StopAnimation();
    EXPECT_FALSE(controller->Moving());
}

}  // namespace
