/*
 * Checks calls that are stored as data, as a target, a method name and an argument, and run when a
 * button or toggle fires its event. The methods are registered under their names once before the
 * tests; a tap then has to find the method by name, match it to the target and pass the argument.
 * Targets note the calls they receive, and bindings that cannot be resolved must leave a warning
 * and not stop the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MethodRegistry.h"
#include "engine/ui/Toggle.h"

namespace Engine {
namespace {

using Testing::UITestScene;

struct Screen : Behaviour {
    std::vector<std::string> calls;
    virtual void Close() { calls.push_back("close"); }
    void Next() { calls.push_back("next"); }
    void Select(int option) { calls.push_back("select " + std::to_string(option)); }
    void Sound(bool on) { calls.push_back(on ? "sound on" : "sound off"); }
};

// Overrides a method that is registered only through the base class, to show that the call still
// ends up here.
struct Popup : Screen {
    void Close() override { calls.push_back("popup close"); }
};

class PersistentCallTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, as the registry is a single shared instance rather than part
    // of the scene.
    static void SetUpTestSuite() {
        auto& methods = MethodRegistry::Instance();
        methods.Register("Next", &Screen::Next);
        methods.Register("Close", &Screen::Close);
        methods.Register("Select", &Screen::Select);
        methods.Register("Sound", &Screen::Sound);
    }

    template <class T>
    T* Control() {
        auto* control = scene.Add<T>("control", nullptr, {.sizeDelta = {200, 200}});
        control->GetSceneObject().template AddComponent<Image>();
        return control;
    }

    UITestScene scene;
};

TEST_F(PersistentCallTest, AnAuthoredClickCallsTheNamedMethodWithItsArgument) {
    auto* screen = SceneObject::Create("screen")->AddComponent<Screen>();
    auto* button = Control<Button>();
    button->onClick.persistentCalls = {
        {.target = screen, .method = "Next"},
        {.target = screen,
         .method = "Select",
         .argument = PersistentCall::Argument::Int,
         .intArgument = 3},
    };
    scene.Tap({540, 960});
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"next", "select 3"}));
}

TEST_F(PersistentCallTest, AToggleHandsItsNewStateToTheHandler) {
    auto* screen = SceneObject::Create("screen")->AddComponent<Screen>();
    auto* toggle = Control<Toggle>();
    // The argument comes from the event itself. The toggle starts switched on, so the first tap
    // reports off.
    toggle->onValueChanged.persistentCalls = {
        {.target = screen, .method = "Sound", .argument = PersistentCall::Argument::EventValue}};
    scene.Tap({540, 960});
    scene.Tap({540, 960});
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"sound off", "sound on"}));
}

TEST_F(PersistentCallTest, VirtualHandlersReachTheSubclassAndBrokenBindingsOnlyWarn) {
    LogCapture log;
    auto* popup = SceneObject::Create("popup")->AddComponent<Popup>();
    auto* plain = SceneObject::Create("plain")->AddComponent<Image>();
    auto* button = Control<Button>();
    // The first binding works. The second names a method nobody registered. The third names a
    // registered one, but its target is an image and not a screen.
    button->onClick.persistentCalls = {
        {.target = popup, .method = "Close"},
        {.target = popup, .method = "Missing"},
        {.target = plain, .method = "Next"},
    };
    scene.Tap({540, 960});
    EXPECT_EQ(popup->calls, std::vector<std::string>{"popup close"});
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no method Missing"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no method Next on Engine.Image"), 1u);

    // Taken before the object is destroyed, so that it can show afterwards that the reference no
    // longer holds.
    const Ref<Popup> gone(popup);
    DestroyImmediate(&popup->GetSceneObject());
    scene.Tap({540, 960});
    // The count stays at 1 from the first tap. Only this warning is checked again, because the
    // image is still alive and its binding is still broken.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no method Missing"), 1u)
        << "a gone target is skipped quietly";
    EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace Engine
