// The paint camera: brush scale and placement in rig units, a white start, and masked stamps
// of the fill radius on real read-back pixels.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/render/RenderCamera.h"
#include "game/tools/fill/FillManual.h"
#include "game/decoration/BrushConfig.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/game/tools/fill/PaintRig.h"

namespace Tavi::Testing {
namespace {

using Engine::Color32;

// Puts a default BrushConfig in place before each test. The tests build their rig in the body,
// after SetUp, so the painter finds the config when it takes its fill radius.
class RenderCameraTest : public Engine::Testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        BrushConfig::SetInstance(std::make_shared<BrushConfig>());
    }
    void TearDown() override { BrushConfig::SetInstance(nullptr); }
};

// The radius 0.26 over the work area's half width 1.8675 is 0.1392 rig units. The disc's native
// radius is 1 / 4.5, so the scale is 0.1392 * 2.25 = 0.3133.
TEST_F(RenderCameraTest, BrushScaleFollowsTheFillRadiusWhenItStarts) {
    PaintRig rig;
    // The scale is set when the component starts, which takes a first frame.
    world.Tick(1.0f / 60);
    const Engine::Vector3 scale = rig.painter->brushSprite->GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, 0.3133f, 1e-4f);
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.x, scale.z);
}

// The work area is 3.735 world units wide and the rig one unit, so 1.8675 / 3.735 = 0.5. Draw
// moves x and y only; z keeps the depth of 5 from the rig.
TEST_F(RenderCameraTest, WorkAreaCornerIsTheRigCorner) {
    PaintRig rig;
    rig.painter->Draw({1.8675f, -1.8675f});
    const Engine::Vector3 at = rig.painter->brushSprite->GetTransform().LocalPosition();
    EXPECT_NEAR(at.x, 0.5f, 1e-6f);
    EXPECT_NEAR(at.y, -0.5f, 1e-6f);
    EXPECT_EQ(at.z, 5.0f);
}

TEST_F(RenderCameraTest, FillWhiteLeavesEveryTexelOpaqueWhite) {
    PaintRig rig;
    rig.painter->FillWhite();
    // Holding the first texture keeps it alive, so the second one cannot reuse its address and
    // pass for the same object.
    auto first = rig.painter->RenderTexture();
    rig.painter->FillWhite();
    EXPECT_NE(rig.painter->RenderTexture(), first);
    const auto pixels = rig.ReadPaint();
    ASSERT_EQ(pixels->Width(), RenderCamera::TEXTURE_SIZE);
    ASSERT_EQ(pixels->Height(), RenderCamera::TEXTURE_SIZE);
    // ASSERT stops at the first bad texel instead of reporting up to a million of them.
    for (const Color32& texel : pixels->GetPixels32())
        ASSERT_EQ(texel, Color32(255, 255, 255, 255));
    // A sheet left active on the brush layer would be drawn again in the next painting frames.
    EXPECT_FALSE(rig.painter->fillWhite->ActiveSelf());
}

TEST_F(RenderCameraTest, StampCoversTheFillRadiusOnlyInsideTheMask) {
    PaintRig rig;
    rig.painter->FillWhite();
    // The shape: the left half of the work area.
    auto shape = SolidShape(1024, 1024, Color32(255, 255, 255, 255).ToColor());
    // Transparent texels are what takes the right half out of the mask.
    for (int y = 0; y < 1024; ++y) {
        for (int x = 512; x < 1024; ++x)
            shape->SetPixel32(x, y, Color32(0, 0, 0, 0));
    }
    shape->Apply();
    rig.painter->SetMask(FillManual::CreateSpriteFromTexture(shape));
    rig.painter->SetColor(Engine::Color::Red());
    rig.painter->ActiveBrush(true);
    // The middle of the work area maps to texel 512, right on the mask's edge, so one stamp shows
    // both the radius and the cut.
    rig.painter->Draw({0, 0});
    world.Tick(1.0f / 60);
    rig.painter->ActiveBrush(false);
    // A second frame with the brush off checks that the stamp outlasts the frame that drew it.
    world.Tick(1.0f / 60);
    const auto pixels = rig.ReadPaint();
    // 0.26 world units are 71.3 paint texels.
    const Color32 red(255, 0, 0, 255), white(255, 255, 255, 255);
    // 68 and 75 lie either side of the 71.3 radius, with room for the disc's coarse edge. The
    // vertical probes use x = 511 because 512 is already outside the mask.
    EXPECT_EQ(pixels->GetPixel32(512 - 68, 512), red);
    EXPECT_EQ(pixels->GetPixel32(511, 512 + 68), red);
    EXPECT_EQ(pixels->GetPixel32(512 - 75, 512), white);
    EXPECT_EQ(pixels->GetPixel32(511, 512 + 75), white);
    // Inside the brush but outside the mask.
    EXPECT_EQ(pixels->GetPixel32(520, 512), white);
}

}  // namespace
}  // namespace Tavi::Testing
