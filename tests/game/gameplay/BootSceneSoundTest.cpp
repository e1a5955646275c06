// The boot scene as the game loads it: a coin or key gain is heard through the loopback mix,
// played by the sound manager the scene holds.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/serialize/Resources.h"
#include "game/audio/SoundManager.h"
#include "game/economy/Profile.h"
#include "game/framework/Preference.h"
#include "sdk/Services.h"
#include "tests/engine/audio/AudioTestTools.h"
#include "tests/game/gameplay/GameContent.h"
#include "tests/support/TempFolder.h"

using namespace Engine;
using Tavi::Profile;

namespace {

// Starts the game from its boot scene for every test, with the sdk services reset and the data
// folder pointed at a temporary place before the scene loads, so that nothing saved elsewhere
// decides what is heard.
class BootSceneSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Tavi::RegisterGameContent(); }
    void SetUp() override {
        Sdk::Services::Reset();
        DataFolder::SetPath(temp / "data");
        ::Testing::UseGameScreen(world);
        ASSERT_NE(world.LoadSceneNow("GameManager"), nullptr);
        Run(1.0);  // the gameplay scene and the home screen are up and quiet
    }
    void TearDown() override {
        DataFolder::ResetPath();
        Sdk::Services::Reset();
    }
    void Run(double seconds) {
        // The small slack absorbs rounding: sixty additions of 1/60 can land just under 1.0, which
        // would otherwise cost an extra tick.
        for (double t = 0; t < seconds - 1e-6; t += 1.0 / 60.0)
            world.Tick(1.0f / 60.0f);
    }

    ::Testing::TempFolder temp;
    // Declared after temp, so it is destroyed first, while temp still exists.
    World world;
};

TEST_F(BootSceneSoundTest, CoinAndKeyGainsAreHeardAsTheCoinSound) {
    struct Case {
        const char* name;
        bool soundOn;
        std::function<void(Profile&)> change;
        bool heard;
    };
    // The cases run in order on one profile, so amounts carry over: from N coins they go to N +
    // 20, then N + 15, stay there, and end at N + 35 with the sound off.
    const Case cases[] = {
        {"coins up", true, [](Profile& p) { p.SetCoinAmount(p.CoinAmount() + 20); }, true},
        {"keys up", true, [](Profile& p) { p.SetKeyAmount(p.KeyAmount() + 1); }, true},
        {"coins down", true, [](Profile& p) { p.SetCoinAmount(p.CoinAmount() - 5); }, false},
        {"coins unchanged", true, [](Profile& p) { p.SetCoinAmount(p.CoinAmount()); }, false},
        {"sound switched off", false, [](Profile& p) { p.SetCoinAmount(p.CoinAmount() + 20); },
         false},
    };
    const auto coin = Resources::Load<AudioClip>("Audio/coin_collect");
    ASSERT_TRUE(coin);
    ASSERT_NE(world.FindObjectOfType<Tavi::SoundManager>(), nullptr) << "placed in the scene";
    AudioSystem& audio = AudioSystem::Of(world);
    ASSERT_EQ(audio.Output(), AudioOutput::Loopback);
    Profile& profile = *Profile::Instance();
    for (const Case& c : cases) {
        Tavi::Preference::Instance()->SetSfxOn(c.soundOn);
        // Capture begins right before the change, so the start of the span measures the delay from
        // the gain to the sound.
        audio.StartCapture();
        c.change(profile);
        // Outlasts the clip by 0.3 seconds, so its end is captured and the next case starts in
        // silence.
        Run(coin->Length() + 0.3);
        const std::optional<Frosting::Testing::Span> span =
            Frosting::Testing::AudibleSpan(audio.TakeCapture());
        // Stops at the first mismatch. When sound is expected, it must begin within 0.05 seconds,
        // about three frames, and last as long as the clip, so a cut-off sound fails too.
        ASSERT_EQ(span.has_value(), c.heard) << c.name;
        if (span) {
            EXPECT_LT(span->StartSeconds(), 0.05) << c.name;
            EXPECT_NEAR(span->Seconds(), coin->Length(), 0.05) << c.name;
        }
    }
}

}  // namespace
