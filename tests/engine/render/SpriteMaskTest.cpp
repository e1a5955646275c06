// A camera that keeps its content while a masked stamp moves: the paint accumulates exactly
// inside the mask, checked texel by texel.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine::Testing {
namespace {

// Serves as target size and as texels per world unit. The camera shows one unit from top to
// bottom, so a sprite texel lands on exactly one target texel and results can be compared exactly.
constexpr int kSize = 64;

class SpriteMaskTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        target = std::make_shared<RenderTexture>(kSize, kSize, 0);
        camera = AddOrthoCamera(0.5f, Color::White());
        camera->SetTargetTexture(target);
        camera->Render();  // start from white
        // Set after the white render, since from here on each render adds to what the target
        // already holds.
        camera->SetClearFlags(CameraClearFlags::Nothing);

        // The mask shape: the left half of the view.
        auto shape = std::make_shared<Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x)
                shape->SetPixel32(
                    x, y, x < kSize / 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 0));
        }
        shape->Apply();
        SceneObject* maskObject = SceneObject::Create("Mask");
        mask = maskObject->AddComponent<SpriteMask>();
        mask->SetSprite(Sprite::Create(shape, Rect{0, 0, kSize, kSize}, {0.5f, 0.5f}, kSize));
        // With the custom range active, the mask affects orders above 0 up to and including 1. The
        // brush has order 1 and is therefore inside the range.
        mask->SetBackSortingOrder(0);
        mask->SetFrontSortingOrder(1);

        auto brushTexture = std::make_shared<Texture2D>(8, 8);
        brushTexture->Fill(Color::White());
        brushTexture->Apply();
        SceneObject* brushObject = SceneObject::Create("Brush");
        brush = brushObject->AddComponent<SpriteRenderer>();
        brush->SetSprite(Sprite::Create(brushTexture, Rect{0, 0, 8, 8}, {0.5f, 0.5f}, kSize));
        brush->SetColor(Color::Red());
        brush->SetSortingOrder(1);
        brush->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    }

    /// Moves the brush centre to texel (x, y) of the target and renders a frame.
    void StampAt(int x, int y) {
        // Texel 32 is the view's centre at 0, so texel 10 becomes (10 - 32) / 64 = -0.34375. The
        // cast makes the division a float one.
        brush->GetTransform().SetPosition({(x - kSize / 2) / static_cast<float>(kSize),
                                           (y - kSize / 2) / static_cast<float>(kSize), 5});
        // The tick alone renders the camera into its target; the screen is not needed, so nothing
        // is captured.
        world.Tick(1.0f / 60.0f);
    }

    std::shared_ptr<Texture2D> ReadTarget() {
        auto pixels = std::make_shared<Texture2D>(kSize, kSize);
        pixels->ReadPixels(*target, Rect{0, 0, kSize, kSize});
        return pixels;
    }

    std::shared_ptr<RenderTexture> target;
    Camera* camera = nullptr;
    SpriteMask* mask = nullptr;
    SpriteRenderer* brush = nullptr;
};

TEST_F(SpriteMaskTest, MovingStampAccumulatesOnlyInsideTheMask) {
    // A model of the expected result: a texel is marked once a stamp covers it and it lies in the
    // left half, and it stays marked for later steps.
    std::vector<bool> painted(kSize * kSize, false);
    for (int step = 0; step < 10; ++step) {
        // The 8-texel brush covers cx - 4 to cx + 3. Step 0 paints columns 0 to 7, step 5 is
        // centred at 34 and paints just columns 30 and 31, and later steps paint nothing. The last
        // stamp reaches column 61 and row 41, so the indices stay in range.
        const int cx = 4 + step * 6, cy = 20 + step * 2;
        StampAt(cx, cy);
        for (int y = cy - 4; y < cy + 4; ++y) {
            for (int x = cx - 4; x < cx + 4; ++x)
                painted[y * kSize + x] = painted[y * kSize + x] || x < kSize / 2;
        }
    }
    auto pixels = ReadTarget();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Color32 expected =
                painted[y * kSize + x] ? Color32(255, 0, 0, 255) : Color32(255, 255, 255, 255);
            ASSERT_EQ(pixels->GetPixel32(x, y), expected) << "texel " << x << "," << y;
        }
    }
    EXPECT_TRUE(MatchesGolden(*pixels, "sprite_mask_stamps"));
}

TEST_F(SpriteMaskTest, OutsideInteractionPaintsOnlyWhereTheMaskIsNot) {
    brush->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    // Centred on the mask's edge, the brush covers columns 28 to 35. Column 30 is under the mask
    // and stays white; column 34 is outside it and turns red.
    StampAt(kSize / 2, kSize / 2);
    auto pixels = ReadTarget();
    EXPECT_EQ(pixels->GetPixel32(kSize / 2 - 2, kSize / 2), Color32(255, 255, 255, 255));
    EXPECT_EQ(pixels->GetPixel32(kSize / 2 + 2, kSize / 2), Color32(255, 0, 0, 255));
}

TEST_F(SpriteMaskTest, SpriteOutsideTheMasksRangeIsSeenByNoMask) {
    struct Case {
        int order;
        bool customRange;
        bool painted;
    };
    // Of the orders tried, 1 is inside the custom range, while 2 and 0 are outside it. A brush
    // visible only inside a mask then finds no mask and disappears. Without the custom range,
    // order 2 is masked as usual and shows at (10, 10).
    for (const Case& c :
         {Case{1, true, true}, Case{2, true, false}, Case{0, true, false}, Case{2, false, true}}) {
        // The brush is hidden while the target is cleared to white, or that render would stamp it
        // with the previous case's settings. Without the clear, red from an earlier case would
        // remain at (10, 10).
        brush->GetSceneObject().SetActive(false);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->Render();
        camera->SetClearFlags(CameraClearFlags::Nothing);
        brush->GetSceneObject().SetActive(true);
        mask->SetCustomRangeActive(c.customRange);
        brush->SetSortingOrder(c.order);
        StampAt(10, 10);
        EXPECT_EQ(ReadTarget()->GetPixel32(10, 10) == Color32(255, 0, 0, 255), c.painted)
            << "order " << c.order << " custom range " << c.customRange;
    }
}

TEST_F(SpriteMaskTest, UnmaskedSpritesIgnoreMasks) {
    brush->SetMaskInteraction(SpriteMaskInteraction::None);
    // Column 56 is in the right half, where the fixture's default interaction would hide the
    // brush.
    StampAt(kSize - 8, 8);
    EXPECT_EQ(ReadTarget()->GetPixel32(kSize - 8, 8), Color32(255, 0, 0, 255));
}

}  // namespace
}  // namespace Engine::Testing
