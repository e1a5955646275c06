/*
 * Lays out rectangles under a canvas 1080 units wide and compares where they land on the screen.
 * UITestScene supplies the canvas and its root, and tests hang rectangles from that root through
 * RectSpec values. Anchored positions and size deltas are in canvas units while ScreenRect is in
 * pixels, so expected values are scaled by screen width over 1080. The default scene works out at
 * 1080 by 1920, where one unit is one pixel. Tests that resize the screen or add a canvas run a
 * frame before they read the layout.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"

namespace Engine {
namespace {

using Testing::RectSpec;
using Testing::UITestScene;

// Rectangles are given by their bottom-left corner with y pointing up, and the tolerance is in
// pixels.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

struct ScreenSize {
    int width;
    int height;
};

class Anchoring : public ::testing::TestWithParam<ScreenSize> {};

// Corners, stretches and centres land where a 1080-wide design puts them, scaled by the
// screen's width, whatever the screen's aspect.
TEST_P(Anchoring, ElementsLandOnTheScreenWhereTheirAnchorsSay) {
    const auto [w, h] = GetParam();
    UITestScene scene(w, h);
    // A 540-pixel screen gives 0.5 and a 1440-pixel one 4/3. Only width sets the scale, so the
    // root is 1080 units wide while its height follows the aspect: 3120 / (4/3) = 2340 units.
    const float s = w / 1080.0f;
    const float W = static_cast<float>(w), H = static_cast<float>(h);

    EXPECT_NEAR(scene.canvas->ScaleFactor(), s, 1e-6f);
    ExpectRect(scene.Root().ScreenRect(), {0, 0, W, H});
    EXPECT_NEAR(scene.Root().Size().x, 1080.0f, 1e-3f);
    EXPECT_NEAR(scene.Root().Size().y, H / s, 1e-2f);

    struct Case {
        const char* name;
        RectSpec spec;
        Rect expected;
    };
    // The pivot point lands at the anchor plus the scaled offset, and the size is the anchor span
    // plus sizeDelta. For the top-right corner the right edge is W - 20s, so the left one is W -
    // 20s - 200s = W - 220s. The bottom strip spans 1080 - 40 = 1040 units, leaving 20 on either
    // side.
    const Case cases[] = {
        {"top-right corner",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-20, -30},
          .sizeDelta = {200, 100}},
         {W - 220 * s, H - 130 * s, 200 * s, 100 * s}},
        {"bottom-left corner",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 40},
          .sizeDelta = {50, 60}},
         {10 * s, 40 * s, 50 * s, 60 * s}},
        {"centre",
         {.anchoredPosition = {0, 100}, .sizeDelta = {300, 80}},
         {W / 2 - 150 * s, H / 2 + 60 * s, 300 * s, 80 * s}},
        {"bottom strip stretched across",
         {.anchorMin = {0, 0},
          .anchorMax = {1, 0},
          .pivot = {0.5f, 0},
          .anchoredPosition = {0, 0},
          .sizeDelta = {-40, 150}},
         {20 * s, 0, W - 40 * s, 150 * s}},
        {"full screen with margins",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-100, -100}},
         {50 * s, 50 * s, W - 100 * s, H - 100 * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(scene.Rect(c.name, nullptr, c.spec)->ScreenRect(), c.expected, 0.05f);
    }
}

// The square screen is the extreme aspect: its scale is 2/3 and its root is 1080 by 1080 units.
INSTANTIATE_TEST_SUITE_P(Screens, Anchoring,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920},
                                           ScreenSize{1440, 3120}, ScreenSize{1536, 2048},
                                           ScreenSize{720, 720}));

TEST(RectTransform, ChildrenKeepTheirAnchoredPlacesWhenTheScreenChangesSize) {
    UITestScene scene(540, 960);
    RectTransform* panel = scene.Rect(
        "panel", nullptr, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    RectTransform* badge = scene.Rect("badge", panel,
                                      {.anchorMin = {1, 1},
                                       .anchorMax = {1, 1},
                                       .pivot = {1, 1},
                                       .anchoredPosition = {-10, -10},
                                       .sizeDelta = {40, 40}});
    // At scale 0.5 the 10-unit margin is 5 pixels and the 40-unit side 20, so the left edge is 25
    // pixels in from the right.
    ExpectRect(badge->ScreenRect(), {540 - 25, 960 - 25, 20, 20});

    UITestScene::SetScreen(1080, 2400);
    scene.Frame();
    // The scale is now 1, so margin and side together take 50 pixels, while the anchored position,
    // kept in canvas units, has not changed.
    ExpectRect(badge->ScreenRect(), {1080 - 50, 2400 - 50, 40, 40});
    EXPECT_EQ(badge->AnchoredPosition(), Vector2(-10, -10));
}

TEST(RectTransform, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    UITestScene scene;
    RectTransform* rect = scene.Rect(
        "r", nullptr,
        {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {10, 20}});
    // With anchors and pivot at the bottom-left corner and a scale of 1, world and anchored
    // positions are the same numbers, so a write to one can be read from the other.
    rect->SetPosition({500, 600, 0});
    EXPECT_NEAR(rect->ScreenRect().x, 500, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 500, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 600, 1e-3f);

    rect->Translate({-100, 0, 0}, Space::World);
    EXPECT_NEAR(rect->AnchoredPosition().x, 400, 1e-3f);
}

TEST(RectTransform, SizeEditsFollowTheAnchors) {
    UITestScene scene;
    RectTransform* bar = scene.Rect(
        "bar", nullptr, {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .sizeDelta = {-80, 40}});
    EXPECT_NEAR(bar->Size().x, 1000, 1e-3f);
    // The anchors stay apart, so a width of 280 has to be stored as a delta from their 1080-unit
    // span: -800.
    bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 280);
    EXPECT_NEAR(bar->Size().x, 280, 1e-3f);
    EXPECT_NEAR(bar->SizeDelta().x, 280 - 1080, 1e-3f);

    RectTransform* box =
        scene.Rect("box", nullptr, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    // Offsets run from the lower anchor to the bottom-left corner and from the upper anchor to the
    // top-right one. The width becomes 1080 - 10 - 30 = 1040 and the height 1920 - 20 - 40 = 1860.
    box->SetOffsetMin({10, 20});
    box->SetOffsetMax({-30, -40});
    ExpectRect(box->ScreenRect(), {10, 20, 1080 - 40, 1920 - 60});
    EXPECT_EQ(box->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(box->OffsetMax(), Vector2(-30, -40));
}

TEST(RectTransform, APivotChangeMovesTheRectangleAroundTheSameAnchoredPoint) {
    UITestScene scene;
    RectTransform* rect = scene.Rect("r", nullptr, {.sizeDelta = {100, 100}});
    // The default pivot is the centre, which sits on the screen's middle at (540, 960). Moving the
    // pivot to the corner puts that corner there, so the rectangle shifts by half its size.
    rect->SetPivot({0, 0});
    ExpectRect(rect->ScreenRect(), {540, 960, 100, 100});
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0));
}

TEST(RectTransform, ReplacingAPlainTransformKeepsTheObjectWhereItWas) {
    UITestScene scene;
    SceneObject* object = SceneObject::Create("plain", &scene.Root());
    object->GetTransform().SetLocalPosition({30, -40, 5});
    auto* rect = object->AddComponent<RectTransform>();
    EXPECT_EQ(rect->LocalPosition(), Vector3(30, -40, 5));
    // Default anchors and the root's pivot are both central, so the local x and y carry over as
    // the anchored position.
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(30, -40));
    EXPECT_EQ(object->AddComponent<RectTransform>(), rect) << "one rectangle per object";
}

TEST(RectTransform, ReparentingKeepsTheWorldPlaceAndRederivesTheAnchoredPosition) {
    UITestScene scene;
    RectTransform* left = scene.Rect(
        "left", nullptr,
        {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {200, 0}});
    RectTransform* item = scene.Rect("item", left, {.sizeDelta = {50, 50}});
    // Taken before the move, because SetParent is what must leave it unchanged.
    const Rect before = item->ScreenRect();
    item->SetParent(&scene.Root());
    ExpectRect(item->ScreenRect(), before);
    // The strip is 200 wide from the left edge, so its centre is at x = 100. Measured from the
    // root's centre at 540, that is -440.
    EXPECT_NEAR(item->AnchoredPosition().x, 100 - 540, 1e-3f);
}

TEST(RectTransform, AScreenMovedUnderAPlainNodeOfAnotherCanvasStillCoversTheScreen) {
    UITestScene scene(540, 960);
    // This node has no rectangle, so the canvas below it has no parent rectangle to be anchored in
    // and takes the screen instead.
    SceneObject* node = SceneObject::Create("scenes", &scene.Root());
    auto* screen = SceneObject::Create("Home", &node->GetTransform())->AddComponent<Canvas>();
    RectTransform* corner = scene.Rect(
        "corner", &screen->GetRectTransform(),
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {100, 100}});
    scene.Frame();
    EXPECT_FALSE(screen->IsRootCanvas());
    EXPECT_TRUE(screen->CoversScreen());
    ExpectRect(corner->ScreenRect(), {540 - 50, 960 - 50, 50, 50});

    RectTransform* panel = scene.Rect("panel", nullptr, {.sizeDelta = {200, 200}});
    // Here the canvas goes on an object that already has a rectangle directly under the root, so
    // it keeps its 200 units, 100 pixels at scale 0.5, centred on (270, 480).
    auto* inner = panel->GetSceneObject().AddComponent<Canvas>();
    scene.Frame();
    EXPECT_FALSE(inner->CoversScreen()) << "nested in a rectangle, laid out by its anchors";
    ExpectRect(panel->ScreenRect(), {270 - 50, 480 - 50, 100, 100});
}

}  // namespace
}  // namespace Engine
