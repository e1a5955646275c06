// Screen, viewport and world conversions and rays of perspective and orthographic cameras.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace Engine {
namespace {

// Compares each axis on its own, so a failure names the one that is off. The tolerance is absolute
// and applies alike to pixels, viewport fractions and world units.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The surface is 400 wide and 800 high, which gives the screen centre (200, 400) and the
    // aspect 0.5 that the expected values rest on.
    void SetUp() override { Screen::SetSurface({400, 800, 160, 0}); }

    Camera* MakeCamera(const Vector3& position, const Vector3& euler, bool orthographic) {
        SceneObject* object = SceneObject::Create("Camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        Camera* camera = object->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        return camera;
    }

    World world;
};

TEST_F(CameraTest, PerspectiveCentreAndDistance) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    // The third component is the distance along the camera's forward axis, here 5 - (-10) = 15.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {200, 400, 15});
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
}

TEST_F(CameraTest, LeftHandedAxesShowRightAndUpOnScreen) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    const Vector3 right = camera->WorldToScreenPoint({1, 0, 0});
    const Vector3 up = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 200);
    EXPECT_NEAR(right.y, 400, 1e-3f);
    // Screen y grows upwards, so a point above the centre has a y larger than 400.
    EXPECT_GT(up.y, 400);
    EXPECT_NEAR(up.x, 200, 1e-3f);
}

TEST_F(CameraTest, PerspectiveEdgesFollowTheFieldOfView) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    camera->SetFieldOfView(90);
    // Half height at distance d is d * tan(45°) = d; the aspect is 0.5.
    ExpectNear(camera->WorldToViewportPoint({0, 4, 4}), {0.5f, 1.0f, 4});
    // Half the width at distance 4 is 4 * 0.5 = 2, so x = -2 lies on the left edge, viewport x 0.
    ExpectNear(camera->WorldToViewportPoint({-2, 0, 4}), {0.0f, 0.5f, 4});
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheHeight) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    camera->SetOrthographicSize(5);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    // A size of 5 is half the height, and with aspect 0.5 half the width is 2.5, so this point is
    // the top right corner. Its depth is 3 + 10 = 13.
    ExpectNear(camera->WorldToViewportPoint({2.5f, 5, 3}), {1, 1, 13});
    ExpectNear(camera->WorldToScreenPoint({-2.5f, -5, 0}), {0, 0, 10});
    // Depth 10 from a camera at z = -10 leads back to z = 0.
    ExpectNear(camera->ScreenToWorldPoint({400, 800, 10}), {2.5f, 5, 0});
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    struct Case {
        Vector3 position;
        Vector3 euler;
        bool orthographic;
    };
    const Vector3 points[] = {{0, 0, 5}, {1.5f, -2, 7}, {-3, 4, 12}, {0.2f, 0.1f, 1}};
    for (const Case& c :
         {Case{{0, 0, -10}, {0, 0, 0}, false}, Case{{3, 2, -6}, {20, -35, 10}, false},
          Case{{0, 5, 0}, {90, 0, 0}, true}, Case{{1, 1, -4}, {10, 30, 0}, true}}) {
        Camera* camera = MakeCamera(c.position, c.euler, c.orthographic);
        // Inside this loop `world` is a point and hides the fixture's World member.
        for (const Vector3& world : points) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            // The screen point goes back unchanged, because its z holds the depth the inverse
            // needs. Rounding from both conversions adds up, so the tolerance is twice the
            // default.
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
            const Vector3 viewport = camera->WorldToViewportPoint(world);
            ExpectNear(camera->ViewportToWorldPoint(viewport), world, 2e-3f);
        }
    }
}

TEST_F(CameraTest, RotatedCameraLooksAlongItsForward) {
    // Yaw 90° turns +Z into +X.
    Camera* camera = MakeCamera({0, 0, 0}, {0, 90, 0}, false);
    ExpectNear(camera->WorldToScreenPoint({10, 0, 0}), {200, 400, 10});
    // A point behind the camera gets a negative depth; x and y alone would not reveal it.
    EXPECT_LT(camera->WorldToViewportPoint({-10, 0, 0}).z, 0);
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlane) {
    Camera* perspective = MakeCamera({0, 0, -10}, {0, 0, 0}, false);
    Ray centre = perspective->ScreenPointToRay({200, 400, 0});
    // The ray begins one near-plane distance in front of the camera, not at the camera's own
    // position.
    ExpectNear(centre.origin, {0, 0, -10 + perspective->NearClipPlane()});
    ExpectNear(centre.direction, {0, 0, 1});
    // A ray through the screen point of a world point passes through it.
    const Vector3 target(1, -2, 6);
    Ray through = perspective->ScreenPointToRay(perspective->WorldToScreenPoint(target));
    // Measured from the ray's origin on the near plane; measured from the camera it would
    // overshoot the target.
    const float distance = glm::length(target - through.origin);
    ExpectNear(through.GetPoint(distance), target, 2e-3f);

    Camera* ortho = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    ortho->SetOrthographicSize(5);
    // The top right corner shifts the origin by (2.5, 5) but leaves the direction straight ahead,
    // since orthographic rays are parallel.
    Ray parallel = ortho->ScreenPointToRay({400, 800, 0});
    ExpectNear(parallel.origin, {2.5f, 5, -10 + ortho->NearClipPlane()});
    ExpectNear(parallel.direction, {0, 0, 1});
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelRect) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    // The rect is in fractions of the surface: x = 0.5 * 400 = 200, width 200 and height 0.5 * 800
    // = 400.
    camera->SetRect({0.5f, 0, 0.5f, 0.5f});
    const Rect pixels = camera->PixelRect();
    EXPECT_EQ(pixels, (Rect{200, 0, 200, 400}));
    ExpectNear(camera->ViewportToScreenPoint({0, 0, 1}), {200, 0, 1});
    // Counted from the camera's own rect: (300 - 200) / 200 = 0.5 and 200 / 400 = 0.5.
    ExpectNear(camera->ScreenToViewportPoint({300, 200, 1}), {0.5f, 0.5f, 1});
    // With the full rect restored, the pixel size is that of the target texture, and the aspect is
    // 1024 / 512 = 2.
    camera->SetRect({0, 0, 1, 1});
    camera->SetTargetTexture(std::make_shared<RenderTexture>(1024, 512, 0));
    EXPECT_EQ(camera->PixelWidth(), 1024);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // A set aspect overrides the derived one until ResetAspect.
    camera->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.5f);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheLowestScreenCamera) {
    Camera* high = MakeCamera({}, {}, false);
    high->SetDepth(3);
    Camera* low = MakeCamera({}, {}, false);
    low->SetDepth(-1);
    Camera* offscreen = MakeCamera({}, {}, false);
    // This is the lowest depth of the three, so the camera would win both checks below if
    // rendering to a texture did not exclude it.
    offscreen->SetDepth(-5);
    offscreen->SetTargetTexture(std::make_shared<RenderTexture>(4, 4, 0));
    EXPECT_EQ(Camera::Main(), low);
    // A disabled camera no longer counts, which leaves the one with depth 3.
    low->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), high);
}

}  // namespace
}  // namespace Engine
