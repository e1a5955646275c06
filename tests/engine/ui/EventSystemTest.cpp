/*
 * Sends touches and mouse clicks into a small UI scene and checks which graphic they hit and which
 * events come out. Hit tests ask the event system directly for the graphics under a point, topmost
 * first; the other tests put buttons on the screen and compare the order of press, release and
 * click in a log. The scene's touch helper also runs a frame, so results can be checked straight
 * after it. A button is given an image, which is the graphic that touches find.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {
namespace {

using Testing::RectSpec;
using Testing::UITestScene;

struct ScreenSize {
    int width;
    int height;
};

class HitTest : public ::testing::TestWithParam<ScreenSize> {};

// A bottom bar of buttons and a corner badge, probed just inside and just outside their
// edges on screens of different sizes.
TEST_P(HitTest, TheFirstTouchIsOverUIExactlyInsideTheElements) {
    const auto [w, h] = GetParam();
    UITestScene scene(w, h);
    // Sizes are given in units of a screen 1080 wide, so s turns them into pixels. At 540 wide s
    // is 0.5: the bar of 200 units is 100 pixels high, and the probes at 199 * s and 201 * s fall
    // at 99.5 and 100.5, on either side of its edge.
    const float s = w / 1080.0f;
    scene.Add<Image>(
        "bar", nullptr,
        {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 200}});
    scene.Add<Image>(
        "badge", nullptr,
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {120, 120}});
    scene.Frame();

    struct Probe {
        Vector2 point;
        bool over;
    };
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // The bar is probed at the bottom and around its top edge, the badge at the screen corner and
    // around its inner corner. The last point is level with the middle of the badge but one unit
    // to its left.
    const Probe probes[] = {
        {{W / 2, 1}, true},
        {{W / 2, 199 * s}, true},
        {{W / 2, 201 * s}, false},
        {{W / 2, H / 2}, false},
        {{W - 1, H - 1}, true},
        {{W - 119 * s, H - 119 * s}, true},
        {{W - 121 * s, H - 60 * s}, false},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.point.x << "," << probe.point.y);
        scene.Touch(0, TouchPhase::Began, probe.point);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), probe.over);
        // Lifts the finger and runs a further frame, so that the next probe begins a new touch and
        // nothing of this one is left for the check after the loop.
        scene.Touch(0, TouchPhase::Ended, probe.point);
        scene.Frame();
    }
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "no touch, nothing over the UI";
}

INSTANTIATE_TEST_SUITE_P(Screens, HitTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920},
                                           ScreenSize{1440, 3120}, ScreenSize{1536, 2048}));

class EventSystemTest : public ::testing::Test {
protected:
    // At this size one unit is one pixel, so the numbers in the tests can be read as both, and an
    // element without anchors or offset has its centre at {540, 960}.
    UITestScene scene{1080, 1920};
};

TEST_F(EventSystemTest, OnlyLiveRaycastTargetsThatNoGroupLetsThroughCount) {
    auto* image = scene.Add<Image>("image", nullptr, {.sizeDelta = {400, 400}});
    auto* group = image->GetSceneObject().AddComponent<CanvasGroup>();
    const Vector2 centre(540, 960);
    EventSystem& events = EventSystem::Current();

    // A plain function pointer is enough for the set-up because the lambdas capture nothing; they
    // get the image and group as arguments instead.
    struct Case {
        const char* name;
        void (*setUp)(Image&, CanvasGroup&);
        bool hit;
    };
    const Case cases[] = {
        {"plain", [](Image&, CanvasGroup&) {}, true},
        {"transparent still blocks", [](Image& i, CanvasGroup&) { i.SetAlpha(0); }, true},
        {"not a raycast target", [](Image& i, CanvasGroup&) { i.SetRaycastTarget(false); }, false},
        {"disabled", [](Image& i, CanvasGroup&) { i.SetEnabled(false); }, false},
        {"inactive", [](Image& i, CanvasGroup&) { i.GetSceneObject().SetActive(false); }, false},
        {"group lets touches through", [](Image&, CanvasGroup& g) { g.SetBlocksRaycasts(false); },
         false},
        {"group at alpha 0 still blocks", [](Image&, CanvasGroup& g) { g.SetAlpha(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one image and one group, so whatever an earlier case switched off is put
        // back first. Without this, "disabled" would make the later cases miss for the wrong
        // reason.
        image->GetSceneObject().SetActive(true);
        image->SetEnabled(true);
        image->SetRaycastTarget(true);
        image->SetAlpha(1);
        group->SetBlocksRaycasts(true);
        group->SetAlpha(1);
        c.setUp(*image, *group);
        // Hitting any other graphic, or none, counts as a miss.
        EXPECT_EQ(events.Raycast(centre) == image, c.hit);
    }
}

TEST_F(EventSystemTest, TheTopmostGraphicIsTheLastDrawnOfTheHighestCanvas) {
    auto* back = scene.Add<Image>("back", nullptr, {.sizeDelta = {400, 400}});
    auto* front = scene.Add<Image>("front", nullptr, {.sizeDelta = {200, 200}});
    auto* child =
        scene.Add<Image>("child of back", &back->GetTransform(), {.sizeDelta = {100, 100}});
    EventSystem& events = EventSystem::Current();
    EXPECT_EQ(events.Raycast({540, 960}), front);
    // Drawing goes down the tree: back, then its child, then front. The hits come in the reverse
    // order, so the child lies above its parent but below the parent's later sibling.
    EXPECT_EQ(events.RaycastAll({540, 960}), (std::vector<Graphic*>{front, child, back}));
    // Front reaches from 440 to 640 and back from 340 to 740, so x = 690 is on back alone.
    EXPECT_EQ(events.Raycast({540 + 150, 960}), back);

    // Front is now drawn first, which leaves back's child as the last one drawn at the centre.
    front->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(events.Raycast({540, 960}), child);

    auto* overlay = SceneObject::Create("overlay")->AddComponent<Canvas>();
    overlay->SetSortingOrder(10);
    auto* popup = scene.Add<Image>("popup", &overlay->GetTransform(), {.sizeDelta = {50, 50}});
    scene.Frame();
    EXPECT_EQ(events.Raycast({540, 960}), popup);
    // The canvas order outweighs the order within a canvas. No frame runs between this change and
    // the raycast, so the new order must count at once.
    overlay->SetSortingOrder(-10);
    EXPECT_EQ(events.Raycast({540, 960}), child);
}

TEST_F(EventSystemTest, AMaskClipsTouchesToItsWindow) {
    RectTransform* window = scene.Rect("window", nullptr, {.sizeDelta = {200, 200}});
    window->GetSceneObject().AddComponent<RectMask>();
    auto* tall = scene.Add<Image>("tall", window, {.sizeDelta = {100, 1000}});
    EventSystem& events = EventSystem::Current();
    // The window spans y 860 to 1060 and the image 460 to 1460. The point at 1050 is in both,
    // while the one at 1260 is on the image but outside the window, so the mask alone makes it
    // miss.
    EXPECT_EQ(events.Raycast({540, 960 + 90}), tall);
    EXPECT_EQ(events.Raycast({540, 960 + 300}), nullptr);
}

// Writes the events of one or more buttons into a single list, so that tests can compare their
// order across buttons. The listeners keep a pointer to the log, which must therefore stay in
// place for as long as a watched button can fire.
struct ButtonLog {
    std::vector<std::string> events;
    void Watch(Button& button, const std::string& name) {
        button.onClick.AddListener([this, name] { events.push_back(name + " click"); });
        button.onPress.AddListener([this, name] { events.push_back(name + " press"); });
        button.onRelease.AddListener([this, name] { events.push_back(name + " release"); });
    }
};

TEST_F(EventSystemTest, AButtonPressesReleasesAndClicksOnlyWhenLiftedOverIt) {
    auto* button = scene.Add<Button>("ok", nullptr, {.sizeDelta = {200, 100}});
    button->GetSceneObject().AddComponent<Image>();
    ButtonLog log;
    log.Watch(*button, "ok");

    scene.Touch(0, TouchPhase::Began, {540, 960});
    EXPECT_EQ(log.events, std::vector<std::string>{"ok press"});
    EXPECT_TRUE(button->IsPressed());
    // Lifted a few pixels from where it began, yet still on the button, so it counts as a click.
    // The release comes before the click.
    scene.Touch(0, TouchPhase::Ended, {545, 962});
    EXPECT_EQ(log.events, (std::vector<std::string>{"ok press", "ok release", "ok click"}));

    log.events.clear();
    scene.Touch(0, TouchPhase::Began, {540, 960});
    scene.Touch(0, TouchPhase::Moved, {900, 1500});
    scene.Touch(0, TouchPhase::Ended, {900, 1500});
    EXPECT_EQ(log.events, (std::vector<std::string>{"ok press", "ok release"}))
        << "lifted elsewhere: released, no click";

    log.events.clear();
    scene.Touch(0, TouchPhase::Began, {540, 960});
    scene.Touch(0, TouchPhase::Cancelled, {540, 960});
    EXPECT_EQ(log.events, (std::vector<std::string>{"ok press", "ok release"}))
        << "a cancelled touch is no tap";
}

TEST_F(EventSystemTest, AClickWorksThroughTheMouseAsTouchZero) {
    auto* button = scene.Add<Button>("ok", nullptr, {.sizeDelta = {200, 100}});
    button->GetSceneObject().AddComponent<Image>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Both the press and the lift are queued before any frame runs, so a click shorter than a
    // frame must not get lost. Two frames follow, which leaves room for the lift to be handled one
    // frame after the press.
    Input::InjectMouseButton(0, true, {540, 960});
    Input::InjectMouseButton(0, false, {540, 960});
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonsThatCannotBeUsedSwallowTouchesWithoutEvents) {
    auto* button = scene.Add<Button>("ok", nullptr, {.sizeDelta = {200, 100}});
    button->GetSceneObject().AddComponent<Image>();
    ButtonLog log;
    log.Watch(*button, "ok");

    button->SetInteractable(false);
    scene.Tap({540, 960});
    // The same result is now reached from above: the button itself is usable again, but a group on
    // the root is not. The log is checked once for both ways.
    auto* group = scene.Root().GetSceneObject().AddComponent<CanvasGroup>();
    button->SetInteractable(true);
    group->SetInteractable(false);
    scene.Touch(0, TouchPhase::Began, {540, 960});
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "still over the UI, so the game ignores it";
    scene.Touch(0, TouchPhase::Ended, {540, 960});
    EXPECT_TRUE(log.events.empty());

    group->SetInteractable(true);
    scene.Tap({540, 960});
    EXPECT_EQ(log.events.back(), "ok click");
}

TEST_F(EventSystemTest, TheWorldsClickListenerHearsEveryClickBeforeTheButtonActs) {
    auto* ok = scene.Add<Button>("ok", nullptr, {.sizeDelta = {200, 100}});
    ok->GetSceneObject().AddComponent<Image>();
    auto* off =
        scene.Add<Button>("off", nullptr, {.anchoredPosition = {300, 0}, .sizeDelta = {200, 100}});
    off->GetSceneObject().AddComponent<Image>();
    off->SetInteractable(false);
    ButtonLog log;
    log.Watch(*ok, "ok");
    // The listener belongs to the world rather than to a button, and it captures the local log by
    // reference, so the test takes it out again with an empty function. The last tap shows that
    // the button works on without it.
    Button::SetClickListener(ok->GetSceneObject().GetWorld(), [&](Button& b) {
        log.events.push_back("heard " + b.GetSceneObject().Name());
    });
    scene.Tap({540, 960});
    scene.Tap({840, 960});  // the unusable one: no click, nothing heard
    Button::SetClickListener(ok->GetSceneObject().GetWorld(), {});
    scene.Tap({540, 960});
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"ok press", "ok release", "heard ok", "ok click",
                                        "ok press", "ok release", "ok click"}));
}

TEST_F(EventSystemTest, AButtonTintsItsGraphicWhilePressedAndWhenUnusable) {
    auto* button = scene.Add<Button>("ok", nullptr, {.sizeDelta = {200, 100}});
    auto* image = button->GetSceneObject().AddComponent<Image>();
    scene.Frame();
    EXPECT_EQ(image->Tint(), button->Colors().normalColor);
    scene.Touch(0, TouchPhase::Began, {540, 960});
    EXPECT_EQ(image->Tint(), button->Colors().pressedColor);
    scene.Touch(0, TouchPhase::Ended, {540, 960});
    EXPECT_EQ(image->Tint(), button->Colors().normalColor);
    scene.Root().GetSceneObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    // The group changes nothing on the button itself, so a frame is run for the button to take on
    // the state from above before its tint is read.
    scene.Frame();
    EXPECT_EQ(image->Tint(), button->Colors().disabledColor) << "a group above switched it off";
}

TEST_F(EventSystemTest, TwoFingersHoldTwoButtonsAtOnce) {
    auto* red =
        scene.Add<Button>("red", nullptr, {.anchoredPosition = {-200, 0}, .sizeDelta = {150, 150}});
    auto* blue =
        scene.Add<Button>("blue", nullptr, {.anchoredPosition = {200, 0}, .sizeDelta = {150, 150}});
    red->GetSceneObject().AddComponent<Image>();
    blue->GetSceneObject().AddComponent<Image>();
    ButtonLog log;
    log.Watch(*red, "red");
    log.Watch(*blue, "blue");

    // Injected directly rather than through the scene's touch helper, so that both fingers come
    // down in the same frame. The buttons are centred at x 340 and 740.
    Input::InjectTouch(1, TouchPhase::Began, {340, 960});
    Input::InjectTouch(2, TouchPhase::Began, {740, 960});
    scene.Frame();
    EXPECT_TRUE(red->IsPressed());
    EXPECT_TRUE(blue->IsPressed());
    // Each finger lets go of its own button only; lifting finger 1 must leave blue pressed.
    scene.Touch(1, TouchPhase::Ended, {340, 960});
    EXPECT_FALSE(red->IsPressed());
    EXPECT_TRUE(blue->IsPressed());
    scene.Touch(2, TouchPhase::Ended, {740, 960});
    EXPECT_EQ(log.events, (std::vector<std::string>{"red press", "blue press", "red release",
                                                    "red click", "blue release", "blue click"}));
}

TEST_F(EventSystemTest, AHeldButtonThatIsHiddenLetsGoAtOnceAndOnlyOnce) {
    auto* button = scene.Add<Button>("hold", nullptr, {.sizeDelta = {200, 100}});
    button->GetSceneObject().AddComponent<Image>();
    ButtonLog log;
    log.Watch(*button, "hold");
    scene.Touch(0, TouchPhase::Began, {540, 960});
    // No frame runs before the check: hiding the button has to send the release itself.
    button->GetSceneObject().SetActive(false);
    EXPECT_EQ(log.events, (std::vector<std::string>{"hold press", "hold release"}));
    button->GetSceneObject().SetActive(true);
    // The button is back under the finger when it lifts, but the press has already ended, so
    // neither a second release nor a click may follow.
    scene.Touch(0, TouchPhase::Ended, {540, 960});
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(EventSystemTest, AButtonThatDestroysItselfOnClickEndsTheRoutingCleanly) {
    auto* button = scene.Add<Button>("close", nullptr, {.sizeDelta = {200, 100}});
    button->GetSceneObject().AddComponent<Image>();
    SceneObject* object = &button->GetSceneObject();
    int clicks = 0;
    // The button goes away while its own click is still being delivered, so the code that called
    // the listener must not touch it afterwards. The count goes up first, since the listener may
    // go with the button. The second tap then finds nothing to click.
    button->onClick.AddListener([&] {
        ++clicks;
        DestroyImmediate(object);
    });
    scene.Tap({540, 960});
    scene.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    RectTransform* view = scene.Rect("view", nullptr, {.sizeDelta = {600, 600}});
    view->GetSceneObject().AddComponent<Image>();
    auto* scroll = view->GetSceneObject().AddComponent<ScrollRect>();
    // Content is anchored to the top of the view and 2000 high in a window of 600, which leaves
    // 1400 to scroll.
    RectTransform* content = scene.Rect(
        "content", view,
        {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 2000}});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    // Without inertia the content stays where the finger left it, so the exact positions below
    // hold after the lift.
    scroll->SetInertia(false);
    auto* item = scene.Add<Button>("item", content,
                                   {.anchorMin = {0.5f, 1},
                                    .anchorMax = {0.5f, 1},
                                    .anchoredPosition = {0, -100},
                                    .sizeDelta = {400, 150}});
    item->GetSceneObject().AddComponent<Image>();
    ButtonLog log;
    log.Watch(*item, "item");
    std::vector<Vector2> positions;
    scroll->onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p); });

    // The view's top edge is at 960 + 300, and the button's centre is 100 below it.
    const float itemY = 960 + 300 - 100;
    scene.Touch(0, TouchPhase::Began, {540, itemY});
    scene.Touch(0, TouchPhase::Moved, {540, itemY + 5});
    EXPECT_EQ(log.events, std::vector<std::string>{"item press"}) << "below the drag threshold";
    // Past the threshold the touch passes from the button to the scroll view: the button is
    // released at once, and the content has moved the full 200, including the first 5 that did not
    // yet count as a drag.
    scene.Touch(0, TouchPhase::Moved, {540, itemY + 200});
    EXPECT_EQ(log.events, (std::vector<std::string>{"item press", "item release"}));
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(content->AnchoredPosition().y, 200, 1e-3f);
    scene.Touch(0, TouchPhase::Ended, {540, itemY + 200});
    EXPECT_EQ(log.events.size(), 2u) << "no click after a drag";
    ASSERT_FALSE(positions.empty());
    // The vertical position is 1 at the top and falls as the content moves up: 200 of 1400 gives
    // about 0.857.
    EXPECT_NEAR(positions.back().y, 1.0f - 200.0f / 1400.0f, 1e-4f);
}

TEST_F(EventSystemTest, UIEventsReachTheUIBeforeTheGameReadsTheFrame) {
    // Notes in its own update whether the button is pressed. If touches were routed after the
    // updates, the frame of the touch would still read false.
    struct Game : Behaviour {
        bool sawPressedButton = false;
        Button* button = nullptr;
        void Update() override { sawPressedButton = button->IsPressed(); }
    };
    auto* button = scene.Add<Button>("ok", nullptr, {.sizeDelta = {200, 100}});
    button->GetSceneObject().AddComponent<Image>();
    auto* game = SceneObject::Create("game")->AddComponent<Game>();
    // Must be set before the first frame, as Update uses the pointer without checking it.
    game->button = button;
    scene.Touch(0, TouchPhase::Began, {540, 960});
    EXPECT_TRUE(game->sawPressedButton);
}

}  // namespace
}  // namespace Engine
