// The authored gameplay scene loads cleanly, wires the controller to every part and answers
// presses on its option buttons through the real input path.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/GameplayScene.h"
#include "tests/game/gameplay/GameContent.h"
#include "tests/support/TempFolder.h"

using namespace Engine;
using namespace Tavi;

namespace {

// Uses the authored scene file and not the rig built in code. Content is registered once for the
// whole suite, while the data folder and the world are new for each test.
class GameplaySceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Tavi::RegisterGameContent(); }
    void SetUp() override {
        DataFolder::SetPath(temp / "data");
        ::Testing::UseGameScreen(world);
    }
    void TearDown() override { DataFolder::ResetPath(); }

    void Frame() { world.Tick(1.0f / 60.0f); }
    // Needs gameplay, which stays null until a test has loaded the scene and assigned it from
    // Gameplay::Instance.
    Transform& Slot(int group, int k) {
        return *gameplay->OptionHub()->GetTransform().GetChild(group)->GetChild(k);
    }
    // The cast is unchecked, so the node must be a UI node. The centre is in screen coordinates,
    // which is what InjectTouch is given.
    Vector2 ScreenPointOf(Transform& node) {
        return static_cast<RectTransform&>(node).ScreenRect().Center();
    }

    ::Testing::TempFolder temp;
    World world;
    Gameplay* gameplay = nullptr;
};

// The capture starts before the load, so messages written while the scene is being read are
// counted too. Checks that later lines depend on use ASSERT, which stops the test before a null
// pointer or a missing child is used.
TEST_F(GameplaySceneTest, LoadsWithoutAProblemAndWiresTheController) {
    LogCapture log;
    ASSERT_NE(world.LoadSceneNow("Gameplay"), nullptr);
    Frame();
    // Only the scene's own content counts here; missing screens and skins are other files'.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Scenes/Gameplay.json"), 0u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Sprites/"), 0u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Materials/"), 0u);
    // Unlike the warnings, errors are counted without a filter: a single one from any source fails
    // the test.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    gameplay = Gameplay::Instance();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_NE(gameplay->Camera(), nullptr);
    EXPECT_NE(gameplay->CameraController(), nullptr);
    EXPECT_NE(gameplay->Light(), nullptr);
    EXPECT_NE(gameplay->PastryBag(), nullptr);
    EXPECT_NE(gameplay->KeyGroup(), nullptr);
    EXPECT_NE(gameplay->CompleteButton(), nullptr);
    ASSERT_NE(gameplay->OptionHub(), nullptr);
    const Transform& hub = gameplay->OptionHub()->GetTransform();
    ASSERT_EQ(hub.ChildCount(), Gameplay::OPTION_GROUP_COUNT);
    for (int g = 0; g < Gameplay::OPTION_GROUP_COUNT; ++g) {
        ASSERT_EQ(hub.GetChild(g)->ChildCount(), Gameplay::OPTION_SLOT_COUNT) << "group " << g;
        for (int k = 0; k < Gameplay::OPTION_SLOT_COUNT; ++k)
            EXPECT_NE(Slot(g, k).GetSceneObject().GetComponent<Button>(), nullptr);
    }
    auto* screen = world.FindObjectOfType<GameplayScene>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->AliveAfterClose()) << "a reload must build a fresh level";
    EXPECT_EQ(screen->Gameplay(), gameplay);
}

// Follows one finger through press, hold and release, and checks both the hooks and the look of
// the slot.
TEST_F(GameplaySceneTest, HoldingAColourButtonOnScreenReachesTheStepsHooks) {
    ASSERT_NE(world.LoadSceneNow("Gameplay"), nullptr);
    // The level's first step installs hooks of its own once the level has been built.
    for (int i = 0; i < 6; ++i)
        Frame();
    gameplay = Gameplay::Instance();
    ASSERT_NE(gameplay, nullptr);
    std::vector<int> on, off;
    // The recording hooks are set on both sides of ShowAutoOptions, so they are in place when the
    // touch arrives whatever that call does to the hooks.
    gameplay->Hooks().OptionOn = [&](int k) { on.push_back(k); };
    gameplay->Hooks().OptionOff = [&](int k) { off.push_back(k); };
    gameplay->ShowAutoOptions({Color::Red(), Color::Green(), Color::Blue()});
    gameplay->Hooks().OptionOn = [&](int k) { on.push_back(k); };
    gameplay->Hooks().OptionOff = [&](int k) { off.push_back(k); };
    Frame();

    // Three colours are shown, so index 2 is the slot of the last one, blue.
    const Vector2 at = ScreenPointOf(Slot(0, 2));
    // Each touch phase gets a frame of its own, because the press is handled while the world
    // ticks. All three use finger 0 and the same point, so they form one continuous press.
    Input::InjectTouch(0, TouchPhase::Began, at);
    Frame();
    EXPECT_EQ(on, std::vector<int>{2});
    EXPECT_TRUE(gameplay->IsPlaying());
    // Child 1 of the slot is the held look and child 0 the released one, the latter checked after
    // the finger lifts.
    EXPECT_TRUE(Slot(0, 2).GetChild(1)->GetSceneObject().ActiveSelf()) << "held look";
    Input::InjectTouch(0, TouchPhase::Stationary, at);
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, at);
    Frame();
    EXPECT_EQ(off, std::vector<int>{2});
    EXPECT_TRUE(Slot(0, 2).GetChild(0)->GetSceneObject().ActiveSelf()) << "released look";
}

}  // namespace
