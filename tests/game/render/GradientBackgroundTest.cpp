/*
 * Tests a background quad that hangs under a camera and is coloured by a two-colour gradient. The
 * tests look at the quad's transform, mesh and renderer settings, then render it and read the
 * pixels back, and finally run a timed fade by ticking the world. Most of them start from a helper
 * that builds a camera with a render target and a configured background; the last one leaves the
 * camera out on purpose.
 */
#include "game/render/GradientBackground.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "game/framework/Layers.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Tavi {
namespace {
using namespace Engine;
using Engine::Testing::MatchesGolden;

// Holds the camera and target of the latest MakeBackground call so that tests can render and read
// back; both are null until then.
class GradientBackgroundTest : public Engine::Testing::RenderTest {
protected:
    /// An orthographic camera of size 5 drawing into a target of the given size.
    GradientBackground* MakeBackground(int width, int height, const Gradient& gradient) {
        SceneObject* object = SceneObject::Create("Camera");
        camera = object->AddComponent<Camera>();
        camera->SetOrthographic(true);
        // Half the view height, so the view is 10 units high.
        camera->SetOrthographicSize(5);
        camera->SetFarClipPlane(200);
        // Green appears in neither end of the gradient that gets rendered, so any green pixel
        // means the quad left a gap.
        camera->SetBackgroundColor(Color::Green());
        target = std::make_shared<RenderTexture>(width, height, 24);
        // Set before the background is built, because the quad's width depends on the aspect ratio
        // of the target.
        camera->SetTargetTexture(target);
        // The component makes its quad as soon as it is added, as the test without a camera shows.
        // Camera and shader are therefore assigned before SetGradient, so that the scale and
        // material reflect them.
        auto* background = object->AddComponent<GradientBackground>();
        background->camera = camera;
        background->shader = Shader::Find("VertexColor");
        background->SetGradient(gradient);
        return background;
    }

    // Copies the whole render target into a texture whose pixels can be read; call it after
    // rendering.
    std::shared_ptr<Texture2D> ReadTarget() {
        auto pixels = std::make_shared<Texture2D>(target->Width(), target->Height());
        pixels->ReadPixels(*target, Rect{0, 0, static_cast<float>(target->Width()),
                                         static_cast<float>(target->Height())});
        return pixels;
    }

    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> target;
};

TEST_F(GradientBackgroundTest, QuadIsScaledToTheOrthographicView) {
    GradientBackground* background = MakeBackground(256, 512, Gradient());
    ASSERT_TRUE(background->bgObj);
    // 256 / 512 = 0.5, so the view is 10 high and 10 * 0.5 = 5 wide, which is the scale expected
    // of a one-unit quad.
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    const Vector3 scale = background->bgObj->GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, 5.0f);
    EXPECT_FLOAT_EQ(scale.y, 10.0f);
    // The mesh is flat, with z = 0 at each vertex, so a zero depth scale changes nothing visible.
    EXPECT_FLOAT_EQ(scale.z, 0.0f);
}

TEST_F(GradientBackgroundTest, QuadObjectSitsInFrontOfTheCameraOnTheBackgroundLayer) {
    GradientBackground* background = MakeBackground(64, 64, Gradient());
    SceneObject& quad = *background->bgObj;
    EXPECT_EQ(quad.Name(), "GradientBackgroundObject");
    EXPECT_EQ(quad.GetTransform().Parent(), &background->GetTransform());
    // Halfway to the far plane of 200 that the helper sets, so the quad is not clipped.
    EXPECT_EQ(quad.GetTransform().LocalPosition(), Vector3(0, 0, 100));
    EXPECT_EQ(quad.GetTransform().LocalRotation(), Quaternions::Identity());
    EXPECT_EQ(quad.Layer(), Layers::Background);
    auto* renderer = quad.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // A backdrop must neither cast shadows onto the scene nor show any.
    EXPECT_EQ(renderer->ShadowCasting(), ShadowCastingMode::Off);
    EXPECT_FALSE(renderer->ReceiveShadows());
    EXPECT_EQ(renderer->SharedMaterial()->GetShader(), background->shader);
}

TEST_F(GradientBackgroundTest, MeshFollowsTheQuadTable) {
    const Color bottom(1, 0, 0, 1), top(0, 0, 1, 1);
    auto mesh = GradientBackground::CreateMesh(bottom, top);
    // Order is bottom left, bottom right, top right, top left; the colours below follow it, so the
    // first two vertices take the bottom colour and the last two the top one.
    const std::vector<Vector3> positions = {
        {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const std::vector<Color> colors = {bottom, bottom, top, top};
    EXPECT_EQ(mesh->Vertices(), positions);
    EXPECT_EQ(mesh->Colors(), colors);
    // The two triangles share the diagonal from vertex 0 to vertex 2. The normals point along -z,
    // back towards the camera, since the quad sits at positive z in front of it.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 2, 1, 0, 3, 2}));
    for (const Vector3& n : mesh->Normals())
        EXPECT_EQ(n, Vector3(0, 0, -1));
    for (const Vector2& uv : mesh->Uv())
        EXPECT_EQ(uv, Vector2(0, 0));
}

TEST_F(GradientBackgroundTest, RedToBlueFillsTheViewExactly) {
    MakeBackground(64, 128, Gradient::TwoColor(Color::Red(), Color::Blue()));
    camera->Render();
    auto pixels = ReadTarget();
    // No clear colour (green) shows anywhere: the quad covers the whole view.
    for (const Color32& p : pixels->GetPixels32())
        ASSERT_EQ(p.g, 0);
    for (int x = 0; x < 64; ++x) {
        // The limit is 250 rather than 255 because pixel centres lie half a pixel inside the edge:
        // at 0.5 / 128 of the height red has already dropped to about 254.
        EXPECT_GT(pixels->GetPixel32(x, 0).r, 250) << x;
        EXPECT_GT(pixels->GetPixel32(x, 127).b, 250) << x;
    }
    // The centre of row 64 is at 64.5 / 128, just above the middle, so red is near 126.5 and blue
    // near 128.5, both within 3 of 127.
    const Color32 middle = pixels->GetPixel32(32, 64);
    EXPECT_NEAR(middle.r, 127, 3);
    EXPECT_NEAR(middle.b, 127, 3);
    EXPECT_TRUE(MatchesGolden(*pixels, "gradient_background"));
}

TEST_F(GradientBackgroundTest, SetGradientColorRebuildsWithTheNewColours) {
    GradientBackground* background = MakeBackground(32, 32, Gradient());
    background->SetGradientColor(Color::Black(), Color::Red());
    auto mesh = background->bgObj->GetComponent<MeshFilter>()->SharedMesh();
    // Index 0 is a bottom corner and index 2 a top corner, so one vertex of each colour is
    // checked.
    EXPECT_EQ(mesh->Colors()[0], Color::Black());
    EXPECT_EQ(mesh->Colors()[2], Color::Red());
}

TEST_F(GradientBackgroundTest, FadeToBlendsBothEndsOverOneSecond) {
    GradientBackground* background =
        MakeBackground(32, 32, Gradient::TwoColor(Color::Black(), Color::Black()));
    background->FadeTo(Gradient::TwoColor(Color::White(), Color::Red()));
    // 25 ticks of 0.02 s make half a second, the midpoint of the fade. The tolerance of 0.03
    // leaves room for one tick more or less, as a tick changes a channel by 0.02.
    for (int i = 0; i < 25; ++i)
        world.Tick(0.02f);
    EXPECT_NEAR(background->color0.r, 0.5f, 0.03f);
    EXPECT_NEAR(background->color1.r, 0.5f, 0.03f);
    // Black and red both have no green, so that channel must stay at zero throughout the blend.
    EXPECT_NEAR(background->color1.g, 0.0f, 1e-6f);
    // Brings the total to 1.1 s, past the end of the fade, where the colours must equal the target
    // exactly instead of stopping short of it or overshooting.
    for (int i = 0; i < 30; ++i)
        world.Tick(0.02f);
    EXPECT_EQ(background->color0, Color::White());
    EXPECT_EQ(background->color1, Color::Red());
    // The mesh is checked as well as the fields, since vertex colours that lagged behind would
    // leave the old gradient on screen.
    auto mesh = background->bgObj->GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_EQ(mesh->Colors()[3], Color::Red());
}

TEST_F(GradientBackgroundTest, WithoutACameraItWarnsAndKeepsTheQuadUnscaled) {
    // Has to exist before the component is added, because that is when the warning is logged.
    LogCapture capture;
    SceneObject* object = SceneObject::Create("No camera");
    auto* background = object->AddComponent<GradientBackground>();
    ASSERT_TRUE(background->bgObj);
    EXPECT_EQ(background->bgObj->GetTransform().LocalScale(), Vector3(1));
    // More than one warning is accepted; what matters is that the absent camera is reported at
    // all.
    EXPECT_GE(capture.CountContaining(LogLevel::Warning, "no camera"), 1u);
}

}  // namespace
}  // namespace Tavi
