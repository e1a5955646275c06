/*
 * Drives the toast overlay through a world's ticks: a message goes to the world's ToastService,
 * and the overlay's "Toast" child is then checked for visibility, text and size. The service and
 * the overlay meet only in the world, so ticks must pass between showing a message and reading the
 * strip. Twenty ticks of 0.016 s, about a third of a second, bring a toast up, and 200 more, 3.2
 * s, outlast it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/ToastService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToastOverlay.h"

using namespace Engine;

namespace {

TEST(ToastOverlay, ShowsTheVisibleToastAndHidesWhenItIsOver) {
    World world;
    ToastOverlay& overlay = ToastOverlay::Install();
    // Installing again hands back the existing overlay, not a second one.
    EXPECT_EQ(&ToastOverlay::Install(), &overlay);
    Transform* strip = overlay.GetTransform().Find("Toast");
    ASSERT_NE(strip, nullptr);
    world.Tick(0.016f);
    EXPECT_FALSE(strip->GetSceneObject().ActiveSelf());

    ToastService::Of(world).Show("Video ads are not available. Please try again later");
    for (int i = 0; i < 20; ++i)
        world.Tick(0.016f);
    EXPECT_TRUE(strip->GetSceneObject().ActiveSelf());
    EXPECT_EQ(strip->GetSceneObject().GetComponentInChildren<Text>()->GetText(),
              "Video ads are not available. Please try again later");

    for (int i = 0; i < 200; ++i)
        world.Tick(0.016f);
    EXPECT_FALSE(strip->GetSceneObject().ActiveSelf());
}

TEST(ToastOverlay, TheStripGrowsToHoldEveryLineOfALongMessageAndShrinksBack) {
    World world;
    ToastOverlay& overlay = ToastOverlay::Install();
    Transform* strip = overlay.GetTransform().Find("Toast");
    ASSERT_NE(strip, nullptr);
    const auto* stripRect = strip->GetSceneObject().GetComponent<RectTransform>();
    const auto* label = strip->GetSceneObject().GetComponentInChildren<Text>(true);
    // Read before a message has stretched the strip, as the baseline for the exact comparison at
    // the end.
    const float oneLineHeight = stripRect->SizeDelta().y;
    const auto showFor = [&](const std::string& message) {
        ToastService::Of(world).Show(message);
        for (int i = 0; i < 20; ++i)
            world.Tick(0.016f);
    };

    showFor("Picture saved to /home/somebody/Pictures/Frosting/frosting-level-12-3.png");
    // A single line would be near one font size high, so passing 1.5 proves a wrap and keeps the
    // height checks below from passing trivially.
    ASSERT_GT(label->LaidOutSize().y, 1.5f * label->FontSize()) << "the path wraps";
    EXPECT_GE(stripRect->SizeDelta().y, label->LaidOutSize().y);
    const Rect stripOnScreen = stripRect->ScreenRect();
    const Rect textOnScreen = label->GetRectTransform().ScreenRect();
    EXPECT_NEAR(textOnScreen.Center().y, stripOnScreen.Center().y, 0.5f) << "centred in the strip";
    EXPECT_GE(label->GetRectTransform().Size().y, label->LaidOutSize().y) << "every line inside it";

    // The long toast must be over before the next message, so that the strip is measured for the
    // short one.
    for (int i = 0; i < 200; ++i)
        world.Tick(0.016f);
    showFor("OK");
    EXPECT_EQ(stripRect->SizeDelta().y, oneLineHeight);
}

}  // namespace
