// A screen authored as a JSON template: rectangles, widgets and a button bound to a handler
// of the same file, loaded and copied through the serializer.

#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MethodRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIComponents.h"

namespace UiTemplate {

// Records what the widgets call. The template names it "UiTemplate.Handler", after its namespace
// and type, so renaming either also means editing the JSON.
struct Handler : Engine::Behaviour {
    int plays = 0;
    // Starts at -1, a value outside the slider's use here, so a call that never came is visible.
    float lastVolume = -1;
    void Play() { ++plays; }
    void Volume(float value) { lastVolume = value; }
};

}  // namespace UiTemplate

namespace Engine {
namespace {

using Testing::UITestScene;
using UiTemplate::Handler;

// Both widgets target object 1, the root, which carries the handler. Image type 3 loads as Filled.
// The slider's stored argument 5 differs from the value set in the test, which shows which of the
// two reaches the handler.
constexpr const char* SCREEN = R"({
  "name": "Home", "id": 1,
  "transformType": "Engine.RectTransform",
  "components": [{"type": "Engine.Canvas", "fields": {"sortingOrder": 5}},
                 {"type": "UiTemplate.Handler"}],
  "children": [
    {"name": "Play", "id": 2, "transformType": "Engine.RectTransform",
     "transform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                   "anchoredPosition": [0, 100], "sizeDelta": [400, 150]},
     "components": [
       {"type": "Engine.Image", "fields": {"color": "#FF8000", "type": 3, "fillMethod": 4,
                                          "fillAmount": 0.5}},
       {"type": "Engine.Button", "fields": {"onClick": {"calls": [
         {"target": {"object": 1, "component": "UiTemplate.Handler"}, "method": "Play"}]}}}]},
    {"name": "Volume", "id": 3, "transformType": "Engine.RectTransform",
     "transform": {"anchoredPosition": [0, 300], "sizeDelta": [800, 60]},
     "components": [
       {"type": "Engine.Image"},
       {"type": "Engine.Slider", "fields": {"maxValue": 10, "wholeNumbers": true, "value": 4,
         "onValueChanged": {"calls": [
           {"target": {"object": 1, "component": "UiTemplate.Handler"}, "method": "Volume",
            "argument": 5}]}}}]}
  ]
})";

class UITemplateTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Components and methods are looked up by name,
    // so they must be registered before a template that uses them is instantiated.
    static void SetUpTestSuite() {
        RegisterUIComponents();
        ComponentRegistry::Instance().Register<Handler>();
        MethodRegistry::Instance().Register("Play", &Handler::Play);
        MethodRegistry::Instance().Register("Volume", &Handler::Volume);
    }
    UITestScene scene;
};

TEST_F(UITemplateTest, AnAuthoredScreenLoadsLaysOutAndAnswersTouches) {
    const auto screen = Template::Parse(SCREEN, "Home.json");
    ASSERT_TRUE(screen);
    SceneObject* home = Instantiate(screen);
    ASSERT_NE(home, nullptr);
    scene.Frame();

    auto* canvas = home->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 5);
    // Find yields a plain Transform, so the cast also proves that the "transformType" entry was
    // honoured.
    RectTransform* play = dynamic_cast<RectTransform*>(home->GetTransform().Find("Play"));
    ASSERT_NE(play, nullptr);
    const Rect placed = play->ScreenRect();
    // The anchor is at the bottom centre, x = 540, and the pivot is halfway along the 400-unit
    // width, so the left edge is at 340.
    EXPECT_NEAR(placed.x, 540 - 200, 1e-3f);
    EXPECT_NEAR(placed.y, 100, 1e-3f);
    auto* image = play->GetSceneObject().GetComponent<Image>();
    EXPECT_EQ(image->GetType(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(image->GetColor(), Color::FromBytes(255, 128, 0));

    auto* handler = home->GetComponent<Handler>();
    // Taps at (540, 175), the middle of the button, using the rectangle read after the frame had
    // laid it out.
    scene.Tap(placed.Center());
    EXPECT_EQ(handler->plays, 1);

    auto* slider = home->GetTransform().Find("Volume")->GetSceneObject().GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 4);
    // Whole numbers turn 7.4 into 7, within the maximum of 10. The handler must receive this live
    // value and not the 5 stored in the template.
    slider->SetValue(7.4f);
    EXPECT_EQ(handler->lastVolume, 7);
}

TEST_F(UITemplateTest, ACopyCallsItsOwnHandler) {
    const auto screen = Template::Parse(SCREEN, "Home.json");
    SceneObject* first = Instantiate(screen);
    scene.Frame();
    // Copies the live object, not the template, so the button's target has to be redirected from
    // the first root to the new one.
    SceneObject* second = Instantiate(first);
    // Both screens occupy the same place. Hiding the first leaves the copy's button as the one
    // under the tap.
    first->SetActive(false);
    scene.Frame();
    auto* play = dynamic_cast<RectTransform*>(second->GetTransform().Find("Play"));
    scene.Tap(play->ScreenRect().Center());
    // A copy that still pointed at the original's handler would raise this count instead of the
    // second one.
    EXPECT_EQ(first->GetComponent<Handler>()->plays, 0);
    EXPECT_EQ(second->GetComponent<Handler>()->plays, 1);
}

}  // namespace
}  // namespace Engine
