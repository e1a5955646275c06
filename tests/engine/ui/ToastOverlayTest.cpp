#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/ToastService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToastOverlay.h"

using namespace Engine;

namespace {

TEST(ToastOverlay, ShowsTheVisibleToastAndHidesWhenItIsOver) {
    World world;
    ToastOverlay& overlay = ToastOverlay::Install();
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

}  // namespace
