// The UI pass drawing for real on the headless context, checked on read-back pixels and
// against a golden image.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphSheet.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine {
namespace {

using Testing::RectSpec;
using Testing::UITestScene;

// At a quarter of a pixel per unit, the 480 pixels of height make a canvas 1920 units tall.
constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;
// 270 pixels across a 1080-wide canvas: four units a pixel.
constexpr float UNITS_PER_PIXEL = 4.0f;
const Color BACKGROUND = Color::FromBytes(30, 40, 90);

// The texture is new on each call, so images given sprites from separate calls do not share a
// texture. Reuse one returned sprite where they should. Apply has to follow the fill before the
// texture is drawn.
std::shared_ptr<Sprite> SolidSprite(const Color& color, int size = 8) {
    auto texture = std::make_shared<Texture2D>(size, size);
    texture->Fill(color);
    texture->Apply();
    return Sprite::Create(texture, Rect{0, 0, static_cast<float>(size), static_cast<float>(size)});
}

std::shared_ptr<Sprite> CheckerSprite() {
    auto texture = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texture->SetPixel(x, y, (x + y) % 2 ? Color::White() : Color::FromBytes(240, 120, 0));
    // Point filtering keeps the cell edges hard when four texels are stretched over hundreds of
    // units.
    texture->SetFilterMode(TextureFilter::Point);
    texture->Apply();
    return Sprite::Create(texture, Rect{0, 0, 4, 4});
}

// Fixture with a headless scene whose camera clears to BACKGROUND, so a pixel of that colour means
// nothing was drawn there. Tests build their UI through scene, call Draw, and probe the result in
// canvas units.
class UIRenderingTest : public ::testing::Test {
protected:
    UIRenderingTest() {
        // scene is a member, so it is built before this body runs and its world is ready to take
        // the render system.
        RenderSystem::Install(scene.world);
        auto* camera = SceneObject::Create("camera")->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetBackgroundColor(BACKGROUND);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
    }

    std::shared_ptr<Texture2D> Draw() {
        // The frame has to run before the capture, so that the picture includes whatever the test
        // has just changed.
        scene.Frame();
        return RenderSystem::CaptureScreen();
    }

    /// The colour at a point given in canvas units from the bottom-left corner.
    static Color PixelAt(const Texture2D& screen, float x, float y) {
        // The division truncates to the pixel holding the point: (100, 1750) reads pixel (25,
        // 437). Probes should keep a few units away from an edge.
        return screen.GetPixel(static_cast<int>(x / UNITS_PER_PIXEL),
                               static_cast<int>(y / UNITS_PER_PIXEL));
    }

    // Alpha is not compared. The tolerance of 0.02 is about 5 steps out of 255, room for rounding
    // in blending and in 8-bit storage.
    static void ExpectColor(const Color& actual, const Color& expected, float tolerance = 0.02f) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
    }

    UITestScene scene{WIDTH, HEIGHT, UITestScene::Surface::Headless};
};

const RectSpec BOTTOM_LEFT{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}};

// With anchors and pivot at the corner, x and y are the rectangle's bottom-left point on the root.
// Placed(40, 1700, 300, 160) covers x from 40 to 340 and y from 1700 to 1860.
RectSpec Placed(float x, float y, float w, float h) {
    RectSpec spec = BOTTOM_LEFT;
    spec.anchoredPosition = {x, y};
    spec.sizeDelta = {w, h};
    return spec;
}

TEST_F(UIRenderingTest, ImagesFillsGroupsAndMasksReachTheScreen) {
    // No sprite is set, so the image draws as a flat rectangle of its colour.
    auto* plain = scene.Add<Image>("plain", nullptr, Placed(40, 1700, 300, 160));
    plain->SetColor(Color::FromBytes(220, 60, 60));

    auto* pie = scene.Add<Image>("pie", nullptr, Placed(400, 1500, 360, 360));
    pie->SetSprite(SolidSprite(Color::White()));
    pie->SetColor(Color::FromBytes(250, 210, 40));
    pie->SetType(Image::Type::Filled);
    pie->SetFillMethod(FillMethod::Radial360);
    // Origin 2 starts the sweep at the top. The pie's centre is (580, 1680), so a quarter
    // clockwise fills only x above 580 with y above 1680.
    pie->SetFillOrigin(2);
    pie->SetFillAmount(0.25f);

    RectTransform* panel = scene.Rect("panel", nullptr, Placed(40, 800, 1000, 500));
    auto* group = panel->GetSceneObject().AddComponent<CanvasGroup>();
    // The alpha sits on the parent, so the white child shows half faded only if the group reaches
    // down to it.
    group->SetAlpha(0.5f);
    auto* white = scene.Add<Image>("white", panel,
                                   {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    (void)white;

    RectTransform* window = scene.Rect("window", nullptr, Placed(40, 200, 400, 200));
    window->GetSceneObject().AddComponent<RectMask>();
    // The bar is centred in the window at (240, 300) and runs from y = -700 to 1300, far past the
    // window's 200 to 400. The probes at y = 500 and y = 100 are therefore on the bar but outside
    // the mask.
    auto* tall = scene.Add<Image>("tall", window, {.sizeDelta = {200, 2000}});
    tall->SetColor(Color::Green());

    const auto screen = Draw();
    ExpectColor(PixelAt(*screen, 100, 1750), Color::FromBytes(220, 60, 60));
    ExpectColor(PixelAt(*screen, 20, 1750), BACKGROUND);
    // The quarter from the top, clockwise, is the top-right quarter of the pie.
    ExpectColor(PixelAt(*screen, 400 + 270, 1500 + 270), Color::FromBytes(250, 210, 40));
    // The top-left and bottom-right quarters must stay empty, which catches a sweep that goes the
    // wrong way or starts elsewhere.
    ExpectColor(PixelAt(*screen, 400 + 90, 1500 + 270), BACKGROUND);
    ExpectColor(PixelAt(*screen, 400 + 270, 1500 + 90), BACKGROUND);
    // White at half alpha over the background.
    ExpectColor(PixelAt(*screen, 500, 1000), Color::Lerp(BACKGROUND, Color::White(), 0.5f));
    // The green bar shows only inside its window.
    ExpectColor(PixelAt(*screen, 240, 300), Color::Green());
    ExpectColor(PixelAt(*screen, 240, 500), BACKGROUND);
    ExpectColor(PixelAt(*screen, 240, 100), BACKGROUND);
}

TEST_F(UIRenderingTest, ARawImageShowsWhatACameraRenderedIntoItsTarget) {
    auto target = std::make_shared<RenderTexture>(32, 32, 16);
    auto* photo = SceneObject::Create("photo camera")->AddComponent<Camera>();
    photo->SetOrthographic(true);
    // The scene holds no meshes, so this clear colour is the camera's whole picture and one probe
    // in the middle is enough.
    photo->SetBackgroundColor(Color::FromBytes(10, 200, 120));
    photo->SetTargetTexture(target);
    photo->SetDepth(-1);
    auto* raw = scene.Add<RawImage>("picture", nullptr, Placed(200, 200, 400, 400));
    // The camera and the image share one target, so what the camera renders reaches the image
    // without a copy.
    raw->SetTexture(target);
    const auto screen = Draw();
    ExpectColor(PixelAt(*screen, 400, 400), Color::FromBytes(10, 200, 120));
}

// The pastry bag's case: a tool in the player's hand shows over the HUD but under a popup, and
// what the scene drew in front of it still hides it.
TEST_F(UIRenderingTest, ACameraDrawnWithTheCanvasesShowsBetweenThemAndKeepsTheSceneDepth) {
    constexpr int HAND_LAYER = 11;
    const Color hud = Color::FromBytes(200, 200, 210);
    const Color hand = Color::FromBytes(40, 200, 60);
    const Color popup = Color::FromBytes(220, 40, 40);
    scene.canvas->SetSortingOrder(10);
    scene
        .Add<Image>("hud", nullptr, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}})
        ->SetColor(hud);
    auto* popupCanvas = SceneObject::Create("popup canvas")->AddComponent<Canvas>();
    popupCanvas->SetSortingOrder(20);
    scene.Add<Image>("popup", &popupCanvas->GetRectTransform(), Placed(0, 1200, 1080, 400))
        ->SetColor(popup);

    // Same place and projection as the scene's camera, so the depth it left is comparable.
    auto* handCamera = SceneObject::Create("hand camera")->AddComponent<Camera>();
    handCamera->SetOrthographic(true);
    // Clearing nothing keeps the colours already on the screen and the depth left by the scene.
    // Clearing depth would let the hand show through nearer objects.
    handCamera->SetClearFlags(CameraClearFlags::Nothing);
    // The mask selects layer 11 alone, so this camera does not draw the blue quad a second time.
    handCamera->SetCullingMask(1u << HAND_LAYER);
    handCamera->SetDrawnWithCanvases(true);
    // The order equals the HUD canvas's 10, and a camera at the same order goes on top of that
    // canvas. The popup at 20 comes later and covers it.
    handCamera->SetCanvasSortingOrder(10);
    Testing::AddUnlitObject(Testing::MakeQuad(4), hand, {0, 0, 5})->SetLayer(HAND_LAYER);
    // This quad is at z = 3, in front of the hand quad at z = 5. The HUD paints over its blue, so
    // only its depth remains to be noticed, as a patch where the hand is rejected and the HUD's
    // colour stays.
    Testing::AddUnlitObject(Testing::MakeQuad(2), Color::FromBytes(30, 60, 220), {-1.5f, 0, 3});

    const auto screen = Draw();
    struct Case {
        const char* where;
        float x, y;
        Color expected;
    };
    // The first two points lie on the hand quad on either side of the popup's lower edge at y =
    // 1200. The third is where the blue quad stands in front of it, and the last is clear of both
    // quads.
    for (const Case& c : {Case{"over the HUD of its own order", 700, 800, hand},
                          Case{"under the popup's higher order", 700, 1300, popup},
                          Case{"behind a nearer scene object", 252, 960, hud},
                          Case{"beside the object", 540, 300, hud}}) {
        SCOPED_TRACE(c.where);
        ExpectColor(PixelAt(*screen, c.x, c.y), c.expected);
    }
    // The extra camera must not become the main one, although it also renders to the screen.
    EXPECT_NE(Camera::Main(), handCamera);
}

TEST_F(UIRenderingTest, ALabelDrawsItsGlyphsInsideItsRectangleOnTheAlignedSide) {
    struct Case {
        TextAnchor alignment;
        bool left;
    };
    for (const Case& c :
         {Case{TextAnchor::MiddleLeft, true}, Case{TextAnchor::MiddleRight, false}}) {
        SCOPED_TRACE(c.left ? "left" : "right");
        auto* label = scene.Add<Text>("label", nullptr, Placed(100, 900, 880, 160));
        label->SetText("Hi");
        label->SetFontSize(120);
        label->SetAlignment(c.alignment);
        const auto screen = Draw();
        int leftInk = 0, rightInk = 0, outside = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // The background's red is 30 / 255, about 0.12, so a red above 0.7 can only come
                // from glyphs.
                const bool ink = screen->GetPixel(x, y).r > 0.7f;
                const float ux = x * UNITS_PER_PIXEL, uy = y * UNITS_PER_PIXEL;
                // The label covers x from 100 to 980 and y from 900 to 1060, with its middle at x
                // = 540. Ink beyond those bounds is an overflow, and ink within them is counted by
                // half.
                if (ux < 100 || ux > 980 || uy < 900 || uy > 1060)
                    outside += ink;
                else
                    (ux < 540 ? leftInk : rightInk) += ink;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(c.left ? leftInk : rightInk, 20);
        EXPECT_EQ(c.left ? rightInk : leftInk, 0);
        EXPECT_GT(label->PreferredSize().x, 60);
        // Below 400 the text is narrower than half the rectangle, 440 units, so it fits on one
        // side and the other half can be required to have no ink.
        EXPECT_LT(label->PreferredSize().x, 400);
        // Destroyed at once, since a left-aligned label still present in the second round would
        // put ink on the wrong side.
        DestroyImmediate(&label->GetSceneObject());
    }
}

TEST_F(UIRenderingTest, GraphicsSharingATextureAreDrawnTogether) {
    auto sprite = SolidSprite(Color::White());
    // The dots are 80 wide at steps of 100, so they don't overlap, and the last one ends at 1030,
    // still on the canvas. Sharing one sprite lets the ten of them go out in a single draw call.
    for (int i = 0; i < 10; ++i)
        scene.Add<Image>("dot", nullptr, Placed(50.0f + 100 * i, 100, 80, 80))->SetSprite(sprite);
    Draw();
    EXPECT_EQ(scene.world.StateOf<UIRenderer>().LastDrawCalls(), 1);
    // A second texture cannot join the first batch, so exactly one more call is expected.
    scene.Add<Image>("other", nullptr, Placed(50, 300, 80, 80))->SetSprite(CheckerSprite());
    Draw();
    EXPECT_EQ(scene.world.StateOf<UIRenderer>().LastDrawCalls(), 2);
}

TEST_F(UIRenderingTest, AScreenWithPicturesAPieAndAHalfFadedGroupMatchesItsGolden) {
    // Anchored along the top with its pivot on the upper edge, the header hangs down 240 units,
    // from y = 1920 to 1680.
    auto* header = scene.Add<Image>(
        "header", nullptr,
        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 240}});
    header->SetColor(Color::FromBytes(255, 150, 190));
    auto* title = scene.Add<Text>("title", &header->GetTransform(),
                                  {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    title->SetText("LEVEL 12");
    title->SetFontSize(110);
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->SetColor(Color::FromBytes(90, 20, 60));
    auto* checker = scene.Add<Image>("checker", nullptr, Placed(80, 1300, 360, 360));
    checker->SetSprite(CheckerSprite());
    for (int i = 0; i < 3; ++i) {
        auto* star = scene.Add<Image>("star", nullptr, Placed(520.0f + 170 * i, 1400, 150, 150));
        star->SetSprite(SolidSprite(Color::White()));
        star->SetColor(Color::FromBytes(255, 200, 0));
        star->SetType(Image::Type::Filled);
        // The three stars are filled to 0.3, 0.65 and 1, so the golden covers two partial fills
        // and a complete one.
        star->SetFillAmount(0.3f + 0.35f * i);
    }
    auto* bar = scene.Add<Image>("bar", nullptr, Placed(80, 1100, 920, 60));
    bar->SetColor(Color::FromBytes(80, 220, 120));
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // Sixty percent of 920 units fills 552 of them.
    bar->SetFillAmount(0.6f);

    RectTransform* card = scene.Rect("card", nullptr, Placed(80, 300, 920, 700));
    // One alpha on the card has to fade the back, the picture and the caption together.
    card->GetSceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    scene.Add<Image>("card back", card,
                     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    scene.Add<Image>("card picture", card, {.sizeDelta = {400, 400}})->SetSprite(CheckerSprite());
    auto* caption = scene.Add<Text>("caption", card,
                                    {.anchorMin = {0, 0},
                                     .anchorMax = {1, 0},
                                     .pivot = {0.5f, 0},
                                     .anchoredPosition = {0, 20},
                                     .sizeDelta = {-40, 120}});
    caption->SetText("Half faded card");
    caption->SetFontSize(70);
    caption->SetAlignment(TextAnchor::LowerCenter);
    caption->SetColor(Color::Black());
    // The texture returned by Draw lives until the end of this full expression, which is long
    // enough for the comparison.
    EXPECT_TRUE(Testing::MatchesGolden(*Draw(), "ui_screen"));
}

/// One batch of a pass, copied out before the next pass reuses its mesh.
struct DrawnBatch {
    std::string shader;
    // Used only to compare identity. The record does not keep the texture alive.
    const Texture* texture;
    std::optional<Rect> clip;
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
};

// Compares raw bytes, so a last-bit difference in a float counts, and so does 0 against -0. The
// sizes are compared first, which keeps memcmp within both arrays. It suits only trivially
// copyable elements.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

std::vector<DrawnBatch> Batches(const UIRenderer& renderer) {
    std::vector<DrawnBatch> out;
    // Batches are copied in the order they were drawn, so a comparison by index also checks the
    // draw order.
    for (const UIRenderer::BatchRecord& b : renderer.LastBatches()) {
        out.push_back({b.shader, b.texture.get(), b.clip, b.mesh->Vertices(), b.mesh->Uv(),
                       b.mesh->Colors(), b.mesh->Triangles()});
    }
    return out;
}

// Draws the same state twice, first with DrawAll and then with DrawAll_Literal, and compares the
// batches one by one. The first result must be copied before the second pass, because both passes
// report through LastBatches. A failed ASSERT leaves this helper only, and the calling test goes
// on to its next step.
void ExpectSamePasses(UIRenderer& renderer, const char* step) {
    renderer.DrawAll();
    const std::vector<DrawnBatch> fast = Batches(renderer);
    renderer.DrawAll_Literal();
    const std::vector<DrawnBatch> plain = Batches(renderer);
    ASSERT_EQ(fast.size(), plain.size()) << step;
    // Two empty passes would agree without proving anything.
    ASSERT_FALSE(fast.empty()) << step;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        const DrawnBatch& a = fast[i];
        const DrawnBatch& b = plain[i];
        EXPECT_EQ(a.shader, b.shader) << step << " batch " << i;
        EXPECT_EQ(a.texture, b.texture) << step << " batch " << i;
        // Stops here on a mismatch, so that b.clip is known to hold a value when it is
        // dereferenced below.
        ASSERT_EQ(a.clip.has_value(), b.clip.has_value()) << step << " batch " << i;
        if (a.clip) {
            EXPECT_EQ(std::memcmp(&*a.clip, &*b.clip, sizeof(Rect)), 0) << step << " batch " << i;
        }
        EXPECT_TRUE(SameBits(a.positions, b.positions)) << step << " batch " << i;
        EXPECT_TRUE(SameBits(a.uv, b.uv)) << step << " batch " << i;
        EXPECT_TRUE(SameBits(a.colors, b.colors)) << step << " batch " << i;
        EXPECT_EQ(a.triangles, b.triangles) << step << " batch " << i;
    }
}

// The pass that carries groups and masks down the tree, reuses batches and keeps labels laid
// out must draw exactly what the pass that looks everything up again draws, frame after frame
// while the screen changes.
TEST_F(UIRenderingTest, TheRetainedPassDrawsWhatThePlainPassDraws) {
    // Three groups deep with alphas whose product depends on the order, a disabled group, and
    // one that ignores the groups above it.
    RectTransform* outer = scene.Rect("outer", nullptr, Placed(20, 200, 1000, 1500));
    // The image under inner gets 0.7 * 0.3 * 0.9 = 0.189. Float products can differ in the last
    // bit with the order of multiplication, and the byte comparison of colours would notice.
    outer->GetSceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.7f);
    outer->GetSceneObject().AddComponent<RectMask>();
    RectTransform* middle = scene.Rect("middle", outer, {.sizeDelta = {900, 1300}});
    auto* middleGroup = middle->GetSceneObject().AddComponent<CanvasGroup>();
    middleGroup->SetAlpha(0.3f);
    // A second group on the same object, switched off. Both passes must treat it alike and still
    // use the enabled group beside it.
    middle->GetSceneObject().AddComponent<CanvasGroup>()->SetEnabled(false);
    RectTransform* inner =
        scene.Rect("inner", middle, {.anchoredPosition = {300, 0}, .sizeDelta = {700, 500}});
    inner->GetSceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.9f);
    inner->GetSceneObject().AddComponent<RectMask>();
    // At 900 units the image is wider than inner's 700, so inner's mask has something to cut,
    // itself nested in outer's mask.
    auto* deep = scene.Add<Image>("deep", inner, {.sizeDelta = {900, 300}});
    deep->SetColor(Color::FromBytes(200, 100, 50));
    auto* label = scene.Add<Text>("label", inner, {.sizeDelta = {600, 200}});
    label->SetText("Forty-two sprinkles");
    label->SetFontSize(60);
    label->SetColor(Color::Black());
    RectTransform* lone =
        scene.Rect("lone", middle, {.anchoredPosition = {-300, 300}, .sizeDelta = {300, 300}});
    auto* loneGroup = lone->GetSceneObject().AddComponent<CanvasGroup>();
    loneGroup->SetAlpha(0.6f);
    // Ignoring its parents leaves this branch at 0.6 until the flag is cleared near the end.
    loneGroup->SetIgnoreParentGroups(true);
    scene.Add<Image>("lone image", lone, {.sizeDelta = {300, 300}})->SetSprite(CheckerSprite());
    auto* selfMasked = scene.Add<Image>("self masked", middle,
                                        {.anchoredPosition = {0, -500}, .sizeDelta = {1200, 100}});
    // The mask is on the same object as the image it may clip, not on a parent, a separate case
    // for a pass that carries masks downwards.
    selfMasked->GetSceneObject().AddComponent<RectMask>();
    auto* bar =
        scene.Add<Image>("bar", middle, {.anchoredPosition = {0, 500}, .sizeDelta = {800, 60}});
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    auto* counter = scene.Add<Text>("counter", nullptr, Placed(40, 1750, 600, 120));
    counter->SetText("0");
    counter->SetFontSize(80);
    // Best fit ties the glyph size to the text, so the longer string set later can change both the
    // glyphs and their scale.
    counter->SetBestFit(true);

    // This is the only frame run. The edits below go straight into DrawAll, which has to notice
    // them by itself.
    scene.Frame();
    UIRenderer& renderer = scene.world.StateOf<UIRenderer>();
    ExpectSamePasses(renderer, "first frame");
    // Nothing has changed since the last call, so this step exercises the reuse of earlier
    // results. The steps after it change something first, and a stale batch would then differ from
    // the plain pass.
    ExpectSamePasses(renderer, "unchanged frame");
    counter->SetText("12 345 678 901");
    ExpectSamePasses(renderer, "new text");
    ExpectSamePasses(renderer, "unchanged after new text");
    bar->SetFillAmount(0.8f);
    ExpectSamePasses(renderer, "new fill amount");
    deep->SetColor(Color::FromBytes(20, 200, 90));
    ExpectSamePasses(renderer, "new colour");
    selfMasked->SetSprite(CheckerSprite());
    ExpectSamePasses(renderer, "new sprite");
    // Only middle is written, yet inner, lone, the bar and the self-masked image all move with it.
    middle->SetAnchoredPosition({40, -30});
    ExpectSamePasses(renderer, "moved branch");
    label->SetAlignment(TextAnchor::LowerRight);
    ExpectSamePasses(renderer, "new alignment");
    label->SetFontSize(40);
    ExpectSamePasses(renderer, "new font size");
    // Changes the mask's clip and the parent rectangle of its children in one edit.
    inner->SetSizeDelta({500, 400});
    ExpectSamePasses(renderer, "narrower mask and rectangle");
    middleGroup->SetAlpha(0.55f);
    ExpectSamePasses(renderer, "new group alpha");
    // The lone image now takes in the groups above it: 0.6 * 0.55 * 0.7 = 0.231, where 0.55 is
    // middle's new alpha. Hiding inner in the same step also removes an image and a label from the
    // batches.
    loneGroup->SetIgnoreParentGroups(false);
    inner->GetSceneObject().SetActive(false);
    ExpectSamePasses(renderer, "hidden branch");
}

}  // namespace
// A label laid out before another label's new glyphs grow the sheet they share must be drawn
// with where its glyphs are after the growth, already in that frame.
TEST_F(UIRenderingTest, ALabelLaidOutBeforeTheSheetGrowsIsDrawnRightInThatFrame) {
    // A face of its own: a fresh sheet at its first size, whatever other tests drew.
    const auto font = Font::Load(
        (std::filesystem::path(FROSTING_ASSETS_DIR) / "Fonts" / "NotoSans-Regular.ttf").string());
    ASSERT_NE(font, nullptr);
    // Created first, so it is laid out while the sheet still has its first size. The label that
    // forces the growth comes after it in the same frame.
    auto* early = scene.Add<Text>("early", nullptr, Placed(100, 900, 880, 400));
    early->SetFont(font);
    early->SetText("Hi");
    early->SetFontSize(300);
    early->SetAlignment(TextAnchor::MiddleCenter);
    early->SetColor(Color::White());
    // Drawn after the first label, off the screen: only its glyphs matter.
    auto* growing = scene.Add<Text>("growing", nullptr, Placed(5000, 5000, 8000, 2000));
    growing->SetFont(font);
    growing->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    growing->SetFontSize(1000);
    // Without wrapping the alphabet stays on one line. Twenty-six large new glyphs are what the
    // sheet has to make room for.
    growing->SetWrap(false);

    // Read before the first draw, so a later difference shows that the sheet grew within that
    // frame.
    const std::uint32_t before = font->Sheet()->Generation();
    const auto grownFrame = Draw();
    ASSERT_NE(font->Sheet()->Generation(), before) << "the second label must grow the sheet";
    const std::uint32_t grown = font->Sheet()->Generation();
    // Nothing is edited between the captures and the generation must hold still, so this frame is
    // drawn from a settled sheet and serves as the reference.
    const auto nextFrame = Draw();
    ASSERT_EQ(font->Sheet()->Generation(), grown);

    int ink = 0, differing = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Color a = grownFrame->GetPixel(x, y), b = nextFrame->GetPixel(x, y);
            ink += b.r > 0.7f;
            // A pixel counts as different when red or green is off by more than 0.1. Glyphs
            // sampled from their old places in the sheet would give many such pixels.
            differing += std::abs(a.r - b.r) > 0.1f || std::abs(a.g - b.g) > 0.1f;
        }
    }
    // Guards against two blank frames, which would also show no difference.
    EXPECT_GT(ink, 100) << "the label is drawn";
    EXPECT_EQ(differing, 0);
}

}  // namespace Engine
