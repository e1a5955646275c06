/*
 * Checks the controls and displays around a level: the colour options, the complete button, the
 * wind-up timer and the dots that count toward the next box. The tests call the gameplay object or
 * inject key presses, then read which nodes are active and what colour, scale or alpha they have.
 * Recording functions placed in the gameplay hooks show which calls reach the running step.
 * Showing options changes those hooks, so a test that needs a cleared one sets it again
 * afterwards. Animated values are read only after simulated time has passed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Profile.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;
using Engine::Color;

namespace {

// The hooks write the slot index of each call into the lists below, so a test can compare both the
// number of calls and their order.
class OptionButtonsTest : public Testing::GameplayRig {
protected:
    void SetUp() override {
        GameplayRig::SetUp();
        Frame();
        gameplay->Hooks().OptionOn = [this](int k) { on.push_back(k); };
        gameplay->Hooks().OptionOff = [this](int k) { off.push_back(k); };
        gameplay->Hooks().OnOptionSelected = [this](int k) { selected.push_back(k); };
        gameplay->Hooks().FinishStep = [this] { ++finished; };
    }

    // The caller passes the node that holds the image itself, which is child 0 of a look or of a
    // slot. A node without an image would end in a null access.
    Color ImageColor(Engine::Transform& node) {
        return node.GetSceneObject().GetComponent<Engine::Image>()->GetColor();
    }

    // Fewer colours than there are slots, so the hiding of unused slots can be seen.
    const std::vector<Color> three{Color::Red(), Color::Green(), Color::Blue()};
    std::vector<int> on, off, selected;
    int finished = 0;
};

// Look 0 of a slot is the resting one and look 1 the held one. Both are coloured when the options
// are shown, so a press only has to swap them.
TEST_F(OptionButtonsTest, AutoColoursShowOneGroupHideUnusedSlotsAndColourBothLooks) {
    gameplay->ShowAutoOptions(three);
    EXPECT_EQ(gameplay->CurrentType(), Gameplay::PlayType::StrokeAuto);
    // Group 0 belongs to the automatic options, and the other groups must be hidden.
    for (int g = 0; g < GROUPS; ++g)
        EXPECT_EQ(Group(g).GetSceneObject().ActiveSelf(), g == 0) << "group " << g;
    for (int k = 0; k < SLOTS; ++k)
        EXPECT_EQ(Slot(0, k).GetSceneObject().ActiveSelf(), k < 3) << "slot " << k;
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Look(0, k, 0).ActiveSelf());
        EXPECT_FALSE(Look(0, k, 1).ActiveSelf());
        EXPECT_EQ(ImageColor(*Look(0, k, 0).GetTransform().GetChild(0)), three[k]);
        EXPECT_EQ(ImageColor(*Look(0, k, 1).GetTransform().GetChild(0)), three[k]);
    }
    EXPECT_FALSE(completeButton->GetSceneObject().ActiveSelf());
    // The fixture had set a finish hook. The counter staying at 0 shows that ShowAutoOptions
    // removed it.
    gameplay->FinishManual();
    EXPECT_EQ(finished, 0) << "showing automatic options clears the finish hook";
}

// The first press also takes the game out of its waiting state. The hooks get the slot index, here
// 1, and only that slot changes its look.
TEST_F(OptionButtonsTest, PressingAndReleasingAColourStartsPlayCallsTheHooksAndSwapsTheLook) {
    gameplay->ShowAutoOptions(three);
    gameplay->StartAuto(1);
    EXPECT_TRUE(gameplay->IsPlaying());
    EXPECT_EQ(on, std::vector<int>{1});
    EXPECT_TRUE(Look(0, 1, 1).ActiveSelf());
    EXPECT_FALSE(Look(0, 1, 0).ActiveSelf());
    EXPECT_TRUE(Look(0, 0, 0).ActiveSelf()) << "other slots keep their look";

    gameplay->StopAuto(1);
    EXPECT_EQ(off, std::vector<int>{1});
    EXPECT_TRUE(Look(0, 1, 0).ActiveSelf());
    EXPECT_FALSE(Look(0, 1, 1).ActiveSelf());
}

// Each hook may be empty, so each has to be tested before it is called. Play must still start from
// a press when no hook is listening.
TEST_F(OptionButtonsTest, UnsetHooksAreSkipped) {
    gameplay->ShowAutoOptions(three);
    gameplay->Hooks().OptionOn = nullptr;
    gameplay->Hooks().OptionOff = nullptr;
    gameplay->Hooks().FinishStep = nullptr;
    gameplay->StartAuto(0);
    gameplay->StopAuto(0);
    gameplay->FinishManual();
    EXPECT_TRUE(gameplay->IsPlaying());
}

// The key for digit 3 stands for slot 2, since slots count from zero. Unlike a press on the
// button, the key calls the hooks without starting play, so the state is still "init" at the end.
TEST_F(OptionButtonsTest, DigitKeysReachTheHooksAndHoldTheButtonsLookWithoutPlaying) {
    gameplay->ShowAutoOptions(three);
    Engine::Input::InjectKey(Engine::KeyCode::Alpha3, true);
    // An injected key takes effect when the next frame runs, so each change of the key is followed
    // by one.
    Frame();
    EXPECT_EQ(on, std::vector<int>{2});
    EXPECT_TRUE(Look(0, 2, 1).ActiveSelf()) << "held while the key is down";
    EXPECT_FALSE(Look(0, 2, 0).ActiveSelf());
    EXPECT_TRUE(Look(0, 0, 0).ActiveSelf()) << "other slots keep their look";
    Engine::Input::InjectKey(Engine::KeyCode::Alpha3, false);
    Frame();
    EXPECT_EQ(off, std::vector<int>{2});
    EXPECT_STREQ(gameplay->StateName(), "init");
    EXPECT_TRUE(Look(0, 2, 0).ActiveSelf());
    EXPECT_FALSE(Look(0, 2, 1).ActiveSelf());
}

// In a manual group the mark shows the selected colour, not a held key. Key 2 reaches the hook as
// slot 1, yet the mark stays on slot 0.
TEST_F(OptionButtonsTest, DigitKeysLeaveTheMarksOfManualGroupsAlone) {
    gameplay->ShowFillManualOptions({Color::Red(), Color::White()});
    // Showing the manual options cleared this hook, so it is set again after that call.
    gameplay->Hooks().OptionOn = [this](int k) { on.push_back(k); };
    Engine::Input::InjectKey(Engine::KeyCode::Alpha2, true);
    Frame();
    EXPECT_EQ(on, std::vector<int>{1});
    EXPECT_TRUE(FillMark(0).ActiveSelf());
    EXPECT_FALSE(FillMark(1).ActiveSelf());
    // The input state is static, so the key is let go before the test ends instead of being left
    // down.
    Engine::Input::InjectKey(Engine::KeyCode::Alpha2, false);
    Frame();
}

// Group 2 holds the fill colours. The first colour starts out selected, so there is a valid choice
// before the player touches anything.
TEST_F(OptionButtonsTest, FillColoursMarkTheFirstSlotShowTheCompleteButtonAndClearTheHolds) {
    gameplay->ShowFillManualOptions({Color::Red(), Color::White()});
    EXPECT_TRUE(Group(2).GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Group(0).GetSceneObject().ActiveSelf());
    for (int k = 0; k < SLOTS; ++k)
        EXPECT_EQ(Slot(2, k).GetSceneObject().ActiveSelf(), k < 2) << "slot " << k;
    EXPECT_EQ(ImageColor(*Slot(2, 1).GetChild(0)), Color::White());
    EXPECT_TRUE(FillMark(0).ActiveSelf());
    EXPECT_FALSE(FillMark(1).ActiveSelf());
    EXPECT_TRUE(completeButton->GetSceneObject().ActiveSelf());
    // Manual options are selected and not held, so the two hold hooks are emptied. The finish hook
    // is kept, unlike with automatic options, and is called once at the end of this test.
    EXPECT_FALSE(gameplay->Hooks().OptionOn);
    EXPECT_FALSE(gameplay->Hooks().OptionOff);

    gameplay->SelectFillManualOption(1);
    EXPECT_EQ(selected, std::vector<int>{1});
    EXPECT_FALSE(FillMark(0).ActiveSelf());
    EXPECT_TRUE(FillMark(1).ActiveSelf());
    EXPECT_TRUE(gameplay->IsPlaying());
    gameplay->FinishManual();
    EXPECT_EQ(finished, 1);
}

// The type is set directly because no options are shown first. Exactly one mark may be active
// after the selection.
TEST_F(OptionButtonsTest, ManualSprinkleSelectionMovesTheMark) {
    gameplay->SetCurrentType(Gameplay::PlayType::SprinkleManual);
    gameplay->SelectManualOption(3);
    EXPECT_EQ(selected, std::vector<int>{3});
    for (int k = 0; k < SLOTS; ++k)
        EXPECT_EQ(ManualMark(k).ActiveSelf(), k == 3) << "slot " << k;
}

// Whether the button has pulsed is kept as a flag in the profile. The flag is set as soon as the
// button is first shown, without waiting for a press.
TEST_F(OptionButtonsTest, TheCompleteButtonPulsesOnlyOnItsFirstShowingEver) {
    auto& flags = Profile::Instance()->TutorialActived();
    ASSERT_FALSE(flags[Gameplay::COMPLETE_BUTTON_PULSE_FLAG]);
    gameplay->ShowCompleteButton();
    EXPECT_TRUE(flags[Gameplay::COMPLETE_BUTTON_PULSE_FLAG]);
    Seconds(0.25f);
    const float pulsed = completeButton->GetTransform().LocalScale().x;
    EXPECT_GT(pulsed, 1.01f);
    // A pulse that played only once could be back at scale 1 by now, so the scale is read a second
    // time much later.
    Seconds(1.0f);
    EXPECT_GT(completeButton->GetTransform().LocalScale().x, 1.0f) << "it keeps pulsing";

    // The first pulse has to be stopped and the scale put back by hand. Otherwise its leftovers
    // would look like a pulse at the second showing.
    Engine::Tweens::KillAll();
    completeButton->GetTransform().SetLocalScale(Engine::Vector3(1));
    gameplay->HideCompleteButton();
    EXPECT_FALSE(completeButton->GetSceneObject().ActiveSelf());
    gameplay->ShowCompleteButton();
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(completeButton->GetTransform().LocalScale().x, 1.0f);
}

class WindUpTest : public Testing::GameplayRig {};

// The second start comes at 0.15 of 0.3 seconds and asks for 5 seconds. After 0.4 seconds in all
// the timer is done, which it could not be if the second start had replaced the first.
TEST_F(WindUpTest, TheTimerRunsOnceToItsEndInvisiblyAndThenReportsReady) {
    Frame();
    EXPECT_TRUE(gameplay->CharacterReady());
    gameplay->StartCharacterProress({0, 1, 0}, false, 0.3f);
    EXPECT_FALSE(gameplay->CharacterReady());
    EXPECT_TRUE(charProgress->GetSceneObject().ActiveSelf());
    // The timer object is active but has no width, so it counts without being seen.
    EXPECT_FLOAT_EQ(charProgress->GetTransform().LocalScale().x, 0.0f);
    Seconds(0.15f);
    gameplay->StartCharacterProress({0, 1, 0}, true, 5.0f);
    EXPECT_FLOAT_EQ(charProgress->GetTransform().LocalScale().x, 0.0f)
        << "a second start while running does nothing";
    EXPECT_FALSE(gameplay->CharacterReady());
    Seconds(0.25f);
    EXPECT_TRUE(gameplay->CharacterReady());
    EXPECT_FALSE(charProgress->GetSceneObject().ActiveSelf());
}

// Hiding stops the timer before its end and counts as ready.
TEST_F(WindUpTest, HidingTheTimerMakesTheCharacterReadyAtOnce) {
    Frame();
    gameplay->StartCharacterProress({0, 1, 0}, true, 1.0f);
    Seconds(0.2f);
    ASSERT_FALSE(gameplay->CharacterReady());
    gameplay->HideCharacterProgress();
    EXPECT_TRUE(gameplay->CharacterReady());
    EXPECT_FALSE(charProgress->GetSceneObject().ActiveSelf());
    // This wait goes past the moment at which the stopped timer would have ended, to show that
    // nothing of it is still at work.
    Seconds(1.0f);
    EXPECT_TRUE(gameplay->CharacterReady());
    gameplay->StartCharacterProress({0, 1, 0}, true, 1.0f);
    EXPECT_FALSE(gameplay->CharacterReady()) << "a stopped timer can start again";
}

class BoxProgressTest : public Testing::GameplayRig {
protected:
    // The level is set before the first frame, so the strip is built for this level from the
    // start.
    void StartAtLevel(int level) {
        Profile::Instance()->SetLevel(level);
        Frame();
    }
};

// The expected number of filled dots follows (level - 1) % 6: level 6 gives 5, level 7 starts
// again at 0 and level 9 gives 2.
TEST_F(BoxProgressTest, DotsCountTheLevelsTowardTheNextBox) {
    struct Case {
        int level;
        int current;
    };
    for (const Case c : {Case{1, 0}, Case{4, 3}, Case{6, 5}, Case{7, 0}, Case{9, 2}}) {
        Profile::Instance()->SetLevel(c.level);
        gameplay->Init();
        for (int i = 0; i < Gameplay::BOX_PROGRESS_DOTS; ++i) {
            // Look 0 is the empty dot, look 1 the filled one and look 2 the marker of the current
            // level. The current dot therefore shows both the empty look and the marker.
            EXPECT_EQ(Dot(i, 0).ActiveSelf(), i >= c.current) << c.level << " dot " << i;
            EXPECT_EQ(Dot(i, 1).ActiveSelf(), i < c.current) << c.level << " dot " << i;
            EXPECT_EQ(Dot(i, 2).ActiveSelf(), i == c.current) << c.level << " dot " << i;
        }
    }
}

// The strip is still invisible after 0.3 seconds and fully shown by 0.8. Once it has faded out it
// is switched off and not just left transparent.
TEST_F(BoxProgressTest, TheStripFadesInAfterADelayAndOutWhenPlayStarts) {
    StartAtLevel(2);
    EXPECT_FLOAT_EQ(boxProgress->Alpha(), 0.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(boxProgress->Alpha(), 0.0f) << "still waiting";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(boxProgress->Alpha(), 1.0f);
    gameplay->Play();
    Seconds(0.4f);
    EXPECT_FALSE(boxProgress->GetSceneObject().ActiveSelf());
}

// Level 3 has two filled dots, so its own dot is index 2. The win fills it at once, while the
// strip fades in again over the following frames.
TEST_F(BoxProgressTest, TheWinFillsTheDotOfTheLevelJustPlayed) {
    StartAtLevel(3);
    gameplay->Play();
    // The strip finishes fading out here, so seeing it active after the win proves that the win
    // brought it back.
    Seconds(0.4f);
    gameplay->Win();
    EXPECT_FALSE(Dot(2, 0).ActiveSelf());
    EXPECT_TRUE(Dot(2, 1).ActiveSelf());
    EXPECT_TRUE(boxProgress->GetSceneObject().ActiveSelf());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(boxProgress->Alpha(), 1.0f);
}

}  // namespace
