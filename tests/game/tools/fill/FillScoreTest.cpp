// Scoring a fill on the paint actually read back from the GPU: wrong colour everywhere, the
// right colour everywhere, half the shape painted, and the colour tolerance.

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

using Engine::Color;

// Runs a fill step against the rig's real paint: PaintBand draws into the paint texture through
// the masked preview sprite, and the score or a read-back then judges those texels. The camera
// never clears, so paint stays until FillWhite starts over.
class FillScoreTest : public Engine::Testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        BrushConfig::SetInstance(std::make_shared<BrushConfig>());
        step = Engine::SceneObject::Create("FillManual")->AddComponent<FillManual>();
        step->options = {Color(0.9f, 0.2f, 0.3f, 1), Color(0.2f, 0.5f, 0.9f, 1)};
        // Index 0 makes the red the right answer. The score cases paint with exactly this red, or
        // with the blue of index 1 as the wrong colour.
        step->correctIndex = 0;
        step->renderCamera = rig.painter;
        // A 512 x 512 square in the middle of the work area.
        step->drawTexture = SolidShape(512, 512, Color::White());
        rig.painter->FillWhite();
        rig.painter->SetMask(FillManual::CreateSpriteFromTexture(step->drawTexture));
        // The rig's camera starts on the brush-texture layer, but PaintBand draws with the sheet
        // on the preview layer, which shows up only after this switch.
        rig.painter->SetCullingMask(RenderCamera::PREVIEW_MASK);
    }
    // The config instance is global, so it is dropped here to keep it from reaching the next test.
    void TearDown() override { BrushConfig::SetInstance(nullptr); }

    /// One frame of the preview sprite in `color`, covering the rig from x0 to x1.
    void PaintBand(const Color& color, float x0, float x1) {
        Engine::SpriteRenderer* sheet = rig.painter->previewfillColor.Get();
        sheet->SetColor(color);
        // The sheet is one unit wide at scale 1, so the scale is the band's width. For x0 = -0.5
        // and x1 = 0 that gives width 0.5 centred on -0.25.
        sheet->GetTransform().SetLocalScale({x1 - x0, 1, 1});
        sheet->GetTransform().SetLocalPosition({(x0 + x1) / 2, 0, 6});
        sheet->GetSceneObject().SetActive(true);
        // The tick renders the sheet once. It is switched off afterwards so that later frames add
        // no more paint.
        world.Tick(1.0f / 60);
        sheet->GetSceneObject().SetActive(false);
    }

    // Built before SetUp runs but after the RenderTest base, whose world the rig's objects need.
    PaintRig rig;
    FillManual* step = nullptr;
};

TEST_F(FillScoreTest, ScoreIsTheCorrectShareOfTheShapePlusTheBonus) {
    struct Case {
        const char* name;
        Color color;
        float x1;
        float score;
    };
    // The scores fit share plus 0.1, held at 1: 0 + 0.1, 1 + 0.1 cut to 1, and 0.5 + 0.1 = 0.6.
    const Case cases[] = {
        {"nothing painted", Color::White(), -0.5f, 0.1f},
        {"wrong colour everywhere", Color(0.2f, 0.5f, 0.9f, 1), 0.5f, 0.1f},
        {"right colour everywhere", Color(0.9f, 0.2f, 0.3f, 1), 0.5f, 1.0f},
        // The shape spans -0.25..0.25 of the rig: up to 0 is its left half.
        {"left half in the right colour", Color(0.9f, 0.2f, 0.3f, 1), 0.0f, 0.6f},
    };
    for (const Case& c : cases) {
        rig.painter->FillWhite();
        // An x1 of -0.5 would be a band of zero width, so that case paints nothing at all.
        if (c.x1 > -0.5f)
            PaintBand(c.color, -0.5f, c.x1);
        EXPECT_NEAR(step->GetFillScore(), c.score, 1e-5f) << c.name;
    }
}

// The 512 square sits centred in 1024 texels and so covers 256 to 767. Texels 255 and 768 are the
// first ones outside on either side.
TEST_F(FillScoreTest, PaintOutsideTheMaskNeverReachesTheTexture) {
    PaintBand(Color(0.8f, 0.2f, 0.4f, 1), -0.5f, 0.5f);
    const auto paint = rig.ReadPaint();
    // The channels 0.8, 0.2 and 0.4 times 255 are exactly 204, 51 and 102, so the comparison needs
    // no tolerance.
    const Engine::Color32 white(255, 255, 255, 255), paintColor(204, 51, 102, 255);
    for (int y : {0, 255, 768, 1023})
        EXPECT_EQ(paint->GetPixel32(512, y), white) << y;
    for (int x : {0, 255, 768, 1023})
        EXPECT_EQ(paint->GetPixel32(x, 512), white) << x;
    for (int at : {256, 512, 767}) {
        EXPECT_EQ(paint->GetPixel32(at, 512), paintColor) << at;
        EXPECT_EQ(paint->GetPixel32(512, at), paintColor) << at;
    }
}

// Each channel is cut down to a whole step of 1/50 before comparing, so 0.199 * 50 = 9.95 counts
// as 9. A difference of 9 steps still matches and 10 does not, in either direction.
TEST_F(FillScoreTest, SameColorAllowsNineStepsOfFiftyPerChannel) {
    struct Case {
        Color a, b;
        bool same;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, {1, 0, 0, 0}, true},                      // alpha is ignored
        {{0.5f, 0.5f, 0.5f, 1}, {0.68f, 0.5f, 0.5f, 1}, true},   // 25 against 34
        {{0.5f, 0.5f, 0.5f, 1}, {0.7f, 0.5f, 0.5f, 1}, false},   // 25 against 35
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.29f, 1}, false},  // 25 against 14
        {{0.019f, 0, 0, 1}, {0.199f, 0, 0, 1}, true},            // 0 against 9
        {{0.0f, 0, 0, 1}, {0.2f, 0, 0, 1}, false},               // 0 against 10
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillManual::SameColor(c.a, c.b), c.same)
            << c.a.r << "," << c.a.b << " vs " << c.b.r << "," << c.b.b;
}

}  // namespace
}  // namespace Tavi::Testing
