// The fill step on its paint rig, without a gameplay controller: what Init prepares for play
// and for the preview photograph, the hint picture, the darker bag colour, the one-time
// tutorial and the finish.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/decoration/BrushConfig.h"
#include "game/render/RenderCamera.h"
#include "game/tools/fill/FillColorSurface.h"
#include "game/tools/fill/FillManual.h"
#include "game/tools/fill/FillManualTutorial.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/game/tools/fill/PaintRig.h"

namespace Tavi::Testing {
namespace {

using Engine::Color;
using Engine::Color32;

// Builds a fill step on a PaintRig with two options, where the selected one (0) differs from the
// correct one (1). A test can therefore tell from a colour whether the step used the selection or
// the right answer.
class FillManualTest : public Engine::Testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        BrushConfig::SetInstance(std::make_shared<BrushConfig>());
        step = rig.step->AddComponent<FillManual>();
        step->options = {Color(0.8f, 0.2f, 0.4f, 1), Color(0.2f, 0.4f, 0.8f, 1)};
        step->correctIndex = 1;
        step->selectIndex = 0;
        step->renderCamera = rig.painter;
        step->fillSurface = rig.surface;
        // A square shape whose left half is dark: the hint shows only the bright half.
        step->drawTexture = SolidShape(512, 512, Color::White());
        // Grey 100 / 255 is about 0.39, which the relief turns into a target of 0.3 x 0.39, or
        // about 0.118. The dark half thus still belongs to the shape that gets filled, although
        // the hint leaves it out.
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 256; ++x)
                step->drawTexture->SetPixel32(x, y, Color32(100, 100, 100, 255));
        }
        step->drawTexture->Apply();
        Engine::SceneObject* hintObject = Engine::SceneObject::Create("Hint");
        step->hint = hintObject->AddComponent<Engine::SpriteRenderer>();
    }
    // The instance is global, so it is cleared to keep this configuration from reaching the next
    // test.
    void TearDown() override { BrushConfig::SetInstance(nullptr); }

    PaintRig rig;
    FillManual* step = nullptr;
};

TEST_F(FillManualTest, InitPreparesAWhiteTextureAFlatReliefAndTheHint) {
    step->Init(false);
    EXPECT_EQ(rig.painter->Camera()->CullingMask(), RenderCamera::BRUSH_TEXTURE_MASK);
    // Play starts with the colour of selectIndex, not with that of correctIndex.
    EXPECT_EQ(rig.painter->brushSprite->Color(), step->options[0]);
    const auto paint = rig.ReadPaint();
    EXPECT_EQ(paint->GetPixel32(512, 512), Color32(255, 255, 255, 255));
    // A vertex is either outside the shape, with target 0, or at least as high as the dark half's
    // 0.118, so 0.1 separates the two with some margin.
    for (float target : rig.surface->TargetHeights())
        ASSERT_TRUE(target == 0 || target > 0.1f);
    EXPECT_EQ(rig.surface->FillActives().size(), rig.surface->TargetHeights().size());
    // At 1024 pixels per unit, 512 texels span 0.5 units, and the scale of 3.735 makes that
    // 1.8675. This is the width the relief gives to a shape of 512 texels, so hint and relief
    // coincide.
    EXPECT_EQ(step->hint->GetTransform().LocalScale(), Engine::Vector3(3.735f, 3.735f, 1));
    const auto& picture = step->hint->Sprite();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->PixelsPerUnit(), 1024.0f);
    const auto* texels = dynamic_cast<const Engine::Texture2D*>(picture->Texture().get());
    // The cast yields null for another kind of texture, and the assertion stops the test before
    // the pixel reads below dereference it.
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels->GetPixel32(100, 100).a, 0);  // grey 0.39 is below the hint's 0.5
    EXPECT_EQ(texels->GetPixel32(400, 100), Color32(255, 255, 255, 255));
}

TEST_F(FillManualTest, PreviewShowsTheFullReliefPaintedInTheCorrectColourOnce) {
    step->Init(true);
    EXPECT_EQ(rig.painter->Camera()->CullingMask(), RenderCamera::PREVIEW_MASK);
    const auto& vertices = rig.surface->Mesh()->Vertices();
    const auto& targets = rig.surface->TargetHeights();
    // The preview needs no brush strokes: Init(true) alone has to leave the vertices at their
    // targets. Those with target 0 are skipped because they are gathered at a hidden position
    // below the surface, so their y is not their target.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (targets[i] > 0) {
            ASSERT_EQ(vertices[i].y, targets[i]);
        }
    }
    // The paint is read only after a frame has been rendered. The fill object is inactive by then,
    // so later frames do not draw it again.
    world.Tick(1.0f / 60);
    EXPECT_FALSE(rig.painter->previewfillColor->GetSceneObject().ActiveSelf());
    const auto paint = rig.ReadPaint();
    // This is the correct option, (0.2, 0.4, 0.8) x 255 = (51, 102, 204), even though option 0 was
    // selected in SetUp.
    EXPECT_EQ(paint->GetPixel32(512, 512), Color32(51, 102, 204, 255));
    // The 512-texel shape lies centred in the paint and starts at column 256 of 1024, so column
    // 100 is outside it and stays white.
    EXPECT_EQ(paint->GetPixel32(100, 512), Color32(255, 255, 255, 255));
    EXPECT_NEAR(step->GetFillScore(), 1.0f, 1e-6f);
}

TEST_F(FillManualTest, DarkColorLowersEachChannelByItsShare) {
    struct Case {
        Color in, out;
    };
    // Each channel loses a tenth of its own value, not a fixed amount: 0.5 becomes 0.45 and 0.2
    // becomes 0.18. A channel at 0 therefore stays at 0, and alpha is passed through unchanged.
    const Case cases[] = {
        {{1, 0.5f, 0, 0.7f}, {0.9f, 0.45f, 0, 0.7f}},
        {{0.2f, 0.2f, 0.2f, 1}, {0.18f, 0.18f, 0.18f, 1}},
    };
    for (const Case& c : cases) {
        const Color dark = FillManual::DarkColor(c.in);
        EXPECT_NEAR(dark.r, c.out.r, 1e-6f);
        EXPECT_NEAR(dark.g, c.out.g, 1e-6f);
        EXPECT_NEAR(dark.b, c.out.b, 1e-6f);
        EXPECT_EQ(dark.a, c.out.a);
    }
}

TEST_F(FillManualTest, TutorialClosesAfterATenthOfASecondOfDrawing) {
    Engine::SceneObject* overlayObject = Engine::SceneObject::Create("Fill tutorial");
    auto* tutorial = overlayObject->AddComponent<FillManualTutorial>();
    tutorial->fillTutorial = Engine::SceneObject::Create("Overlay");
    tutorial->fillTutorial->SetActive(false);
    // The step is never handed the tutorial object, so the overlay it shows has to be found
    // through this instance.
    ASSERT_EQ(FillManualTutorial::Instance(), tutorial);
    step->Init(false);
    step->ShowTutorial();
    EXPECT_TRUE(tutorial->fillTutorial->ActiveSelf());
    // Frames of 0.04 s: after the third the drawing time reaches 0.1 s.
    for (int frame = 0; frame < 2; ++frame) {
        // The tick comes before the stamp so that the stamp counts this frame's duration. Two
        // frames give 0.08 s, still short of the limit; the third gives 0.12 s.
        world.Tick(0.04f);
        step->BrushDrawGlobalPosition({0, 0});
    }
    EXPECT_TRUE(step->TutorialShowing());
    world.Tick(0.04f);
    step->BrushDrawGlobalPosition({0, 0});
    EXPECT_FALSE(step->TutorialShowing());
    EXPECT_FALSE(tutorial->fillTutorial->ActiveSelf());
}

TEST_F(FillManualTest, OptionChangesTheBrushAndFinishScoresOnce) {
    step->Init(false);
    step->OnOptionSelect(1);
    EXPECT_TRUE(step->IsOptionActive(1));
    EXPECT_EQ(rig.painter->brushSprite->Color(), step->options[1]);
    // Only indices 0 and 1 exist, so the earlier choice of 1 must survive.
    step->OnOptionSelect(7);  // no such option: nothing changes
    EXPECT_TRUE(step->IsOptionActive(1));
    step->Finish();
    EXPECT_TRUE(step->Finished());
    // An empty painting still earns 0.1 rather than 0.
    EXPECT_NEAR(step->GetScore(), 0.1f, 1e-6f);  // nothing painted
    EXPECT_FALSE(rig.painter->GetSceneObject().ActiveSelf());
}

TEST_F(FillManualTest, TooltipHandShowsAfterIdleTimeOutsideTheTutorial) {
    Engine::SceneObject* overlayObject = Engine::SceneObject::Create("Fill tutorial");
    auto* tutorial = overlayObject->AddComponent<FillManualTutorial>();
    tutorial->fillTutorial = Engine::SceneObject::Create("Overlay");
    step->tooltipHand = Engine::SceneObject::Create("Tooltip hand");
    step->tooltipHand->SetActive(false);
    step->Init(false);
    struct Case {
        const char* what;
        bool tutorial;
        int idleFrames;  // of 0.25 s
        bool shown;
    };
    // Frames of 0.25 s add up without rounding: 11 make 2.75 s and 12 make exactly 3 s, so the
    // hand is due after more than 2.75 s and by 3 s. The last case idles for 10 s, far beyond
    // that, so only the tutorial can be holding the hand back.
    const Case cases[] = {
        {"short of the idle time", false, 11, false},
        {"at the idle time", false, 12, true},
        {"while the tutorial shows", true, 40, false},
    };
    for (const Case& c : cases) {
        // The cases share one step, so the hand and the tutorial left by the previous case are put
        // away first.
        step->HideToolTip();
        step->HideTutorial();
        step->BrushDrawGlobalPosition({0, 0});  // drawing starts the idle time afresh
        // The tutorial opens after the stamp, since drawing while it shows counts towards closing
        // it.
        if (c.tutorial)
            step->ShowTutorial();
        for (int frame = 0; frame < c.idleFrames; ++frame) {
            world.Tick(0.25f);
            // Runs after the tick, so the idle time grows by the frame just begun.
            step->DoFrame();
        }
        EXPECT_EQ(step->TooltipShowing(), c.shown) << c.what;
        EXPECT_EQ(step->tooltipHand->ActiveSelf(), c.shown) << c.what;
    }
    // The first stamp hides the hand and starts the idle time again; finishing hides it too.
    step->BrushDrawGlobalPosition({0, 0});
    EXPECT_FALSE(step->tooltipHand->ActiveSelf());
    EXPECT_EQ(step->FreeHandTime(), 0);
    // Shows the hand directly, without idling, so that Finish has something to hide.
    step->ShowToolTip();
    step->Finish();
    EXPECT_FALSE(step->tooltipHand->ActiveSelf());
}

}  // namespace
}  // namespace Tavi::Testing
