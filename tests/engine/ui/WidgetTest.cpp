/*
 * Drives sliders, toggles, canvas groups, scroll views and UI events, and checks both the state
 * they end in and the notifications they send. The fixtures build a widget under a 1080 by 1920
 * canvas and collect its reports in changes, so a test can compare the exact sequence. Input goes
 * through the scene's touches, whose positions are worked out from the centre of the screen at
 * (540, 960). The event tests at the end use UIEvent without a widget.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"

namespace Engine {
namespace {

using Testing::RectSpec;
using Testing::UITestScene;

class SliderTest : public ::testing::Test {
protected:
    // The slider is 1000 wide and centred, so its track runs from x = 40 to x = 1040 at y = 960.
    // The listener is added last, so changes holds only what a test itself causes.
    SliderTest() {
        slider = scene.Add<Slider>("slider", nullptr, {.sizeDelta = {1000, 40}});
        slider->GetSceneObject().AddComponent<Image>();
        RectTransform* area =
            scene.Rect("fill area", &slider->GetRectTransform(),
                       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
        // With no size of its own, the fill's extent comes from its anchors alone. The area around
        // it stretches over the whole slider, so those anchors read as fractions of the track.
        fill = scene.Rect("fill", area, {.sizeDelta = {0, 0}});
        slider->SetFillRect(fill);
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    UITestScene scene;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueChangesAreReportedOnceAndOnlyWhenTheValueMoves) {
    slider->SetMaxValue(10);
    // Traced against a maximum of 10: 4 is reported, the second 4 is no move, 25 clamps to 10 and
    // is reported, 12 clamps to the same 10 and stays silent, -3 clamps to 0 and is reported. The
    // last call moves the value to 7 without a report.
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(25);
    slider->SetValue(12);
    slider->SetValue(-3);
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 0}));
    EXPECT_EQ(slider->Value(), 7);
    EXPECT_NEAR(slider->NormalizedValue(), 0.7f, 1e-6f);
    EXPECT_EQ(fill->AnchorMax(), Vector2(0.7f, 1)) << "the fill shows the value";

    changes.clear();
    slider->SetWholeNumbers(true);
    // 3.4 rounds to 3. Lowering the maximum to 2 then pushes the value down to 2, and that counts
    // as a change and is reported as well.
    slider->SetValue(3.4f);
    slider->SetMaxValue(2);
    EXPECT_EQ(changes, (std::vector<float>{3, 2})) << "rounded, then clamped by the new maximum";
}

TEST_F(SliderTest, AFingerSetsTheValueWhereItTouchesAndDrags) {
    slider->SetMaxValue(100);
    // x = 290 lies 250 along the 1000-wide track, a quarter of the way, which is 25 out of 100.
    // The drag to x = 940 lies 900 along and gives 90.
    scene.Touch(0, TouchPhase::Began, {540 - 250, 960});
    EXPECT_NEAR(slider->Value(), 25, 1e-3f);
    scene.Touch(0, TouchPhase::Moved, {540 + 400, 960});
    EXPECT_NEAR(slider->Value(), 90, 1e-3f);
    // This point is past the end of the track and off the 1080-wide screen. The drag still holds
    // the slider, and the value stops at the maximum.
    scene.Touch(0, TouchPhase::Moved, {2000, 960});
    EXPECT_NEAR(slider->Value(), 100, 1e-3f);
    scene.Touch(0, TouchPhase::Ended, {2000, 960});
    // One report each for the press and the two moves; releasing at the same place adds none.
    EXPECT_EQ(changes.size(), 3u);

    slider->SetInteractable(false);
    // On an interactable slider this tap would set 25, so a value still at 100 shows that it was
    // ignored.
    scene.Tap({540 - 250, 960});
    EXPECT_NEAR(slider->Value(), 100, 1e-3f);
}

TEST_F(SliderTest, ReversedDirectionsCountFromTheFarEnd) {
    slider->SetDirection(Slider::Direction::RightToLeft);
    // x = 790 is 250 from the right end, so the value is 0.25. The fill then grows leftwards from
    // the right edge, and its lower anchor moves to 1 - 0.25 = 0.75.
    scene.Touch(0, TouchPhase::Began, {540 + 250, 960});
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    EXPECT_NEAR(fill->AnchorMin().x, 0.75f, 1e-3f);
}

class ToggleTest : public ::testing::Test {
protected:
    ToggleTest() {
        toggle = scene.Add<Toggle>("toggle", nullptr, {.sizeDelta = {100, 100}});
        toggle->GetSceneObject().AddComponent<Image>();
        // The check is a child centred on the toggle, so a tap at the middle of the screen lands
        // over it and must still flip the toggle.
        check = scene.Add<Image>("check", &toggle->GetTransform(), {.sizeDelta = {60, 60}});
        toggle->SetCheckGraphic(check);
        toggle->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    }
    UITestScene scene;
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleTest, ClicksFlipItAndEveryChangeIsReportedOnce) {
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(check->DisplayAlpha(), 1.0f);
    scene.Tap({540, 960});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(check->DisplayAlpha(), 0.0f);
    scene.Tap({540, 960});
    // The second tap has already switched it on, so this call changes nothing and adds no report.
    // The silent call after it still has to hide the check.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(check->DisplayAlpha(), 0.0f);
}

TEST_F(ToggleTest, ANonInteractableToggleKeepsItsState) {
    toggle->SetInteractable(false);
    scene.Tap({540, 960});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(changes.empty());
}

TEST(CanvasGroupTest, AlphasMultiplyDownTheTreeUntilAGroupIgnoresItsParents) {
    UITestScene scene;
    RectTransform* outer = scene.Rect("outer", nullptr, {});
    RectTransform* inner = scene.Rect("inner", outer, {});
    auto* image = inner->GetSceneObject().AddComponent<Image>();
    image->SetColor({1, 1, 1, 0.8f});
    auto* a = outer->GetSceneObject().AddComponent<CanvasGroup>();
    auto* b = inner->GetSceneObject().AddComponent<CanvasGroup>();
    a->SetAlpha(0.5f);
    b->SetAlpha(0.5f);
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(image->DrawColor().a, 0.2f, 1e-6f);
    // The inner group now cuts off the outer one, leaving 0.8 * 0.5 = 0.4.
    b->SetIgnoreParentGroups(true);
    EXPECT_NEAR(image->DrawColor().a, 0.4f, 1e-6f);
    // Disabling the inner group drops its alpha and its ignore flag together. The outer group
    // applies again, so the result is 0.4 once more, this time from the other group's 0.5.
    b->SetEnabled(false);
    EXPECT_NEAR(image->DrawColor().a, 0.4f, 1e-6f) << "a disabled group does nothing";
    // Alpha is clamped to the range up to 1.
    a->SetAlpha(7);
    EXPECT_EQ(a->Alpha(), 1.0f);
}

class ScrollRectTest : public ::testing::Test {
protected:
    ScrollRectTest() {
        view = scene.Rect("view", nullptr, {.sizeDelta = {1000, 500}});
        view->GetSceneObject().AddComponent<Image>();
        scroll = view->GetSceneObject().AddComponent<ScrollRect>();
        // The content is 3000 wide, anchored and pivoted at the view's left edge. Its x position
        // is therefore the offset of its left side: 0 shows the start, and -2000 shows the end in
        // a view 1000 wide.
        content = scene.Rect(
            "content", view,
            {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {3000, 0}});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        scroll->onValueChanged.AddListener([this](Vector2 p) { changes.push_back(p.x); });
    }
    UITestScene scene;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollRectTest, TheNormalisedPositionMapsTheHiddenPartOfTheContent) {
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-5f);
    // Half of the hidden 2000 is an offset of -1000.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().x, -1000, 1e-3f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-5f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->AnchoredPosition().x, -2000, 1e-3f);
}

TEST_F(ScrollRectTest, ChangesAreReportedOnceAFrameAndOnlyWhenTheyHappen) {
    scene.Frame();
    EXPECT_TRUE(changes.empty());
    scroll->SetHorizontalNormalizedPosition(0.25f);
    // The report comes out of a frame, not out of the setter. The second frame finds the position
    // unchanged and adds nothing.
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.25f, 1e-5f);
}

TEST_F(ScrollRectTest, AFlingCoastsAndSlowsDownAndAClampedViewStopsAtItsEdge) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Negative x carries the content to the left, towards its end. At 6000 units a second the
    // first frame covers at most about 100 of the hidden 2000.
    scroll->SetVelocity({-6000, 0});
    scene.Frame();
    const float afterOne = content->AnchoredPosition().x;
    EXPECT_LT(afterOne, 0);
    // 600 frames are ten seconds, enough for the fling to reach the edge and settle.
    for (int i = 0; i < 600; ++i)
        scene.Frame();
    EXPECT_NEAR(content->AnchoredPosition().x, -2000, 1e-2f) << "it coasts into the edge";
    EXPECT_EQ(scroll->Velocity(), Vector2(0)) << "it comes to rest";
}

TEST_F(ScrollRectTest, AnElasticEdgeSpringsBack) {
    // This pulls the content's left side 300 inside the view, past the allowed range. No movement
    // type is set, so the spring back within two seconds is the default behaviour.
    content->SetAnchoredPosition({300, 0});
    for (int i = 0; i < 120; ++i)
        scene.Frame();
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 0.5f);
}

TEST(UIEventTest, ListenersTiedToAnObjectStopWithItAndRemovalDuringARunIsSafe) {
    World world;
    UIEvent<int> event;
    std::vector<int> seen;
    SceneObject* owner = SceneObject::Create("owner");
    event.AddListener(*owner, [&](int v) { seen.push_back(v); });
    int second = 0;
    // This listener captures second by reference, because that id exists only after the next
    // AddListener. It is filled in before Invoke runs.
    const int first = event.AddListener([&](int v) {
        seen.push_back(v * 10);
        event.RemoveListener(second);
    });
    second = event.AddListener([&](int v) { seen.push_back(v * 100); });
    // The owner's listener adds 1, the next adds 10 and removes the third before its turn, so 100
    // never appears.
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    // Destroying the owner ends the listener tied to it, and first is removed by id. The second
    // Invoke then finds nobody, and the count is 0.
    DestroyImmediate(owner);
    event.RemoveListener(first);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    EXPECT_EQ(event.ListenerCount(), 0);
}

TEST(UIEventTest, AListenerMayDestroyTheWidgetThatOwnsTheEvent) {
    // Held by pointer so that the first listener can destroy the event while Invoke is still
    // running on it. Invoke must then neither touch the event again nor call the second listener,
    // which leaves calls at 1.
    auto event = std::make_unique<UIEvent<>>();
    int calls = 0;
    event->AddListener([&] {
        ++calls;
        event.reset();
    });
    event->AddListener([&] { ++calls; });
    event->Invoke();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Engine
