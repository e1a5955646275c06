/*
 * Checks how the controller shows, hides and dismisses its hints, and how a hint copies and places
 * its demo buttons, hands and text. Two kinds of hiding are kept apart: a press shrinks the hint
 * at once and sets a flag in the profile that stops it from coming back, whereas HideTutorial
 * plays an animation and leaves the flag alone. Most tests choose a hint with SetCurrentTutorial,
 * show it with ActiveTutorial and then read its scale, its active state or the flag.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/economy/Profile.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;
using Engine::Color;
using Engine::Image;

namespace {

class HintTest : public Testing::GameplayRig {
protected:
    // One frame runs after the build, so the tests begin with a scene that has already ticked
    // once.
    void SetUp() override {
        GameplayRig::SetUp();
        Frame();
    }
    // Returns a reference, so assigning to an entry changes the profile itself. The index is the
    // hint's number.
    std::array<bool, UserData::TUTORIAL_COUNT>& Flags() {
        return Profile::Instance()->TutorialActived();
    }
    // The node must carry an Image, since the result is dereferenced without a check.
    static Image& ImageOf(Engine::Transform& node) {
        return *node.GetSceneObject().GetComponent<Image>();
    }
};

TEST_F(HintTest, EveryHintStartsHiddenAndShowsOnlyWhileNotDismissed) {
    for (Tutorial* hint : hints)
        EXPECT_FALSE(hint->GetSceneObject().ActiveSelf());
    gameplay->SetCurrentTutorial(0);
    gameplay->ActiveTutorial();
    EXPECT_TRUE(hints[0]->GetSceneObject().ActiveSelf());

    // The flag is set before the hint is asked for. The controller still makes hint 3 the current
    // one but leaves its object inactive.
    Flags()[3] = true;
    gameplay->SetCurrentTutorial(3);
    gameplay->ActiveTutorial();
    EXPECT_EQ(gameplay->Tutorial(), hints[3]);
    EXPECT_FALSE(hints[3]->GetSceneObject().ActiveSelf());
}

// No frame runs between StartAuto and the checks, so the scale of zero comes from the press itself
// and not from an animation.
TEST_F(HintTest, PressingAnOptionDismissesTheHintForGood) {
    gameplay->ShowAutoOptions({Color::Red()});
    gameplay->SetCurrentTutorial(0);
    gameplay->ActiveTutorial();
    gameplay->StartAuto(0);
    EXPECT_FLOAT_EQ(hints[0]->GetTransform().LocalScale().x, 0.0f);
    EXPECT_TRUE(Flags()[0]);
    EXPECT_TRUE(Profile::Instance()->Modified());
}

// The first press: the step's own press hook asks to hide a hint the press already shrank.
TEST_F(HintTest, APressedHintIsNotGrownBackToPlayItsHide) {
    gameplay->ShowAutoOptions({Color::Red()});
    gameplay->SetCurrentTutorial(0);
    gameplay->ActiveTutorial();
    gameplay->Hooks().OptionOn = [this](int) { gameplay->HideTutorial(); };
    gameplay->StartAuto(0);
    // Twenty frames are a third of a second. The scale is checked after each one, because a hide
    // animation that started from full size would show up only for a moment.
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(hints[0]->GetTransform().LocalScale().x, 0.0f) << "frame " << i;
    }
}

// The key Alpha2 stands for the second option, which is why two colours are shown.
TEST_F(HintTest, ANumberKeyDismissesTheHintLikeAPress) {
    gameplay->ShowAutoOptions({Color::Red(), Color::Green()});
    gameplay->SetCurrentTutorial(0);
    gameplay->ActiveTutorial();
    gameplay->Hooks().OptionOn = [](int) {};
    // The release hook asks for the hint again. The flag set by the press must keep it away, so
    // the scale stays at zero after the key goes up.
    gameplay->Hooks().OptionOff = [this](int) { gameplay->ActiveTutorial(); };
    Engine::Input::InjectKey(Engine::KeyCode::Alpha2, true);
    Frame();
    EXPECT_TRUE(Flags()[0]);
    Engine::Input::InjectKey(Engine::KeyCode::Alpha2, false);
    Frame();
    EXPECT_FLOAT_EQ(hints[0]->GetTransform().LocalScale().x, 0.0f) << "no return on release";
}

TEST_F(HintTest, TheHideAnimationShrinksTheHintWithoutDismissingIt) {
    gameplay->SetCurrentTutorial(3);
    gameplay->ActiveTutorial();
    gameplay->HideTutorial();
    EXPECT_EQ(hints[3]->ControlAnim()->CurrentState(), Gameplay::TUTORIAL_HIDE);
    // 0.4 seconds are 24 frames, enough for the animation to bring the scale to zero. The flag is
    // still false afterwards, so the hint can be shown again.
    Seconds(0.4f);
    EXPECT_NEAR(hints[3]->GetTransform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_FALSE(Flags()[3]);

    // The object is switched off first so that ActiveTutorial has to activate it anew, and the
    // scale must then be back at 1.
    hints[3]->GetSceneObject().SetActive(false);
    gameplay->ActiveTutorial();
    EXPECT_FLOAT_EQ(hints[3]->GetTransform().LocalScale().x, 1.0f) << "shown again from the start";
}

// The text grows to 1.02 in the first half second and is back at 1 after the second, so one pulse
// lasts a second.
TEST_F(HintTest, ItsTextPulsesWhileShown) {
    gameplay->SetCurrentTutorial(0);
    gameplay->ActiveTutorial();
    Seconds(0.5f);
    Engine::Transform& text = hints[0]->textDetail->GetTransform();
    EXPECT_NEAR(text.LocalScale().x, 1.02f, 0.002f);
    Seconds(0.5f);
    EXPECT_NEAR(text.LocalScale().x, 1.0f, 0.002f);
}

TEST_F(HintTest, DemoButtonsCopyTheLookOfTheSlotTheyPointAt) {
    // The two sprites are separate 8 by 4 halves of one texture. That size differs from the
    // default 100 by 100 of a node, so the last check shows that the demo button took its size
    // from the sprite.
    auto texture = std::make_shared<Engine::Texture2D>(8, 8);
    auto base = Engine::Sprite::Create(texture, {0, 0, 8, 4});
    auto colour = Engine::Sprite::Create(texture, {0, 4, 8, 4});
    gameplay->ShowAutoOptions({Color::Red(), Color::Blue()});
    Engine::Transform& released = *Slot(0, 1).GetChild(0);
    ImageOf(released).SetSprite(base);
    ImageOf(*released.GetChild(0)).SetSprite(colour);

    Tutorial& hint = *hints[3];
    // Points the second demo button at slot 1, whose base sprite, colour sprite and blue tint must
    // all arrive on it.
    hint.SetSpriteButton2(&Slot(0, 1).GetSceneObject());
    Engine::Transform& demo = hint.buttonDemo2->GetTransform();
    EXPECT_EQ(ImageOf(demo).Sprite(), base);
    EXPECT_EQ(ImageOf(*demo.GetChild(0)).Sprite(), colour);
    EXPECT_EQ(ImageOf(*demo.GetChild(0)).GetColor(), Color::Blue());
    EXPECT_EQ(Engine::Vector2(demo.GetSceneObject().GetComponent<Engine::RectTransform>()->Size()),
              Engine::Vector2(8, 4));
}

// Slots 0 and 1 serve as two distinct positions, so a mix-up between the button and the hand would
// be noticed. The text is placed by SetupTutorial at the suggestion node, and DisableOption2
// switches off the second hand as well as the second button.
TEST_F(HintTest, SetupPlacesTheDemoButtonsHandsAndText) {
    gameplay->ShowAutoOptions({Color::Red(), Color::Blue()});
    gameplay->SetCurrentTutorial(3);
    hints[3]->SetPosButton1(Slot(0, 1).Position());
    hints[3]->SetPosHand2(Slot(0, 0).Position());
    EXPECT_EQ(hints[3]->buttonDemo1->GetTransform().Position(), Slot(0, 1).Position());
    EXPECT_EQ(hints[3]->hand2->GetTransform().Position(), Slot(0, 0).Position());
    gameplay->SetupTutorial(true);
    EXPECT_EQ(hints[3]->textDetail->GetTransform().Position(), textSuggest->Position());
    hints[3]->DisableOption2();
    EXPECT_FALSE(hints[3]->hand2->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(hints[3]->buttonDemo2->ActiveSelf());
    hints[3]->ActiveOption2();
    EXPECT_TRUE(hints[3]->buttonDemo2->ActiveSelf());
}

}  // namespace
