/*
 * Runs tweens on live UI components and checks the values they leave behind. Each test builds its
 * elements in a fresh scene, starts tweens on them and lets whole frames pass through RunFor,
 * because the tweens advance with the world's ticks. Values are read part way and after the end,
 * and the last test cuts tweens short by destroying the target or by Kill.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Engine {
namespace {

using Testing::UITestScene;

class UITweensTest : public ::testing::Test {
protected:
    void RunFor(float seconds) {
        // Time passes in whole frames: 0.15 s is 9 of them, or 10 if the float sum falls just
        // short. Tests therefore run past a tween's end instead of exactly up to it.
        for (float t = 0; t < seconds; t += UITestScene::FRAME)
            scene.Frame();
    }
    UITestScene scene;
};

TEST_F(UITweensTest, EachTweenReachesItsEndValue) {
    RectTransform* rect = scene.Rect("panel", nullptr, {});
    auto* group = rect->GetSceneObject().AddComponent<CanvasGroup>();
    auto* image = rect->GetSceneObject().AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0);
    Tweens::Fade(*group, 0.25f, 0.3f);
    Tweens::Fade(*image, 0.5f, 0.3f);
    // Linear easing makes the halfway value predictable: 0.15 s into 0.3 s the fill is near 0.5,
    // inside the 0.3 to 0.7 window checked below.
    Tweens::Fill(*image, 1, 0.3f).SetEase(Ease::Linear);
    Tweens::AnchorPos(*rect, {0, 150}, 0.3f);
    Tweens::SizeDelta(*rect, {300, 40}, 0.3f);
    RunFor(0.15f);
    EXPECT_GT(image->FillAmount(), 0.3f);
    EXPECT_LT(image->FillAmount(), 0.7f);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0, 150));
    EXPECT_EQ(rect->SizeDelta(), Vector2(300, 40));
}

TEST_F(UITweensTest, ASliderTweenReportsTheValueAsItMoves) {
    auto* slider = scene.Add<Slider>("timer", nullptr, {});
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    bool done = false;
    // 0.2 s is about 12 frames, and a linear tween moves the value in each, so well over five
    // reports are expected.
    Tweens::Value(*slider, 1, 0.2f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    RunFor(0.3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(slider->Value(), slider->MaxValue());
    EXPECT_GT(values.size(), 5u);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(UITweensTest, TypingAndScrollingWork) {
    auto* label = scene.Add<Text>("label", nullptr, {});
    Tweens::Type(*label, "WIN", 0.3f);
    RectTransform* view = scene.Rect("view", nullptr, {.sizeDelta = {100, 100}});
    auto* scroll = view->GetSceneObject().AddComponent<ScrollRect>();
    scroll->SetContent(scene.Rect("content", view, {.sizeDelta = {500, 100}}));
    Tweens::HorizontalNormalizedPos(*scroll, 1, 0.3f);
    RunFor(0.4f);
    EXPECT_EQ(label->GetText(), "WIN");
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(UITweensTest, ATweenDiesQuietlyWithItsElementAndKillStopsIt) {
    RectTransform* rect = scene.Rect("panel", nullptr, {});
    auto* group = rect->GetSceneObject().AddComponent<CanvasGroup>();
    Tween fade = Tweens::Fade(*group, 0, 1);
    RunFor(0.1f);
    // The tween still has most of its second left, so the frames that follow would write to a
    // destroyed group if it did not end with its target.
    DestroyImmediate(&rect->GetSceneObject());
    RunFor(0.2f);
    EXPECT_FALSE(fade.IsActive());

    auto* image = scene.Add<Image>("image", nullptr, {});
    Tween tint = Tweens::ToColor(*image, Color::Red(), 1);
    RunFor(0.1f);
    // Kill takes the tween's target and returns how many tweens it stopped.
    EXPECT_EQ(Tweens::Kill(image), 1);
    EXPECT_FALSE(tint.IsActive());
    // Taken a tenth of the way to red: a killed tween leaves the value where it was and neither
    // finishes nor goes back.
    const Color frozen = image->GetColor();
    RunFor(0.2f);
    EXPECT_EQ(image->GetColor(), frozen);
}

}  // namespace
}  // namespace Engine
