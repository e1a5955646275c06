// The bot plays the first level through the real input path: touches on the on-screen
// colour buttons. Played perfectly the cake matches its design; random presses match far
// less. Either way the level is won and the run ends after the levels asked for.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "game/framework/Autoplay.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/LevelHistory.h"
#include "tests/game/gameplay/GameContent.h"
#include "tests/support/TempFolder.h"

using namespace Tavi;

namespace {

class AutoPlayerTest : public ::testing::Test {
protected:
    /// The engine's own starting seed: what a case run alone in its process has always seen.
    static constexpr std::uint64_t RANDOM_SEED = 0x5eed;
    static void SetUpTestSuite() { Tavi::RegisterGameContent(); }
    void SetUp() override {
        // The random bot's run depends on the random state: each case starts from the same
        // one, whatever ran before it in this process.
        Engine::Random::InitState(RANDOM_SEED);
        Engine::DataFolder::SetPath(temp / "data");
        ::Testing::UseGameScreen(world);
    }
    void TearDown() override {
        Tavi::Autoplay::SetCommandLine({}, 0);
        Engine::DataFolder::ResetPath();
    }

    /// Plays until the bot ends the run (or the time is up); the first won level's match.
    float Play(const char* mode) {
        Tavi::Autoplay::SetCommandLine(mode, 1);
        // As the game starts: the boot scene, which asks for the gameplay screen.
        EXPECT_NE(world.LoadSceneNow("GameManager"), nullptr);
        for (int frame = 0; frame < 60 * 120 && !world.IsQuitting(); ++frame)
            world.Tick(1.0f / 60.0f);
        EXPECT_TRUE(world.IsQuitting()) << mode << ": the run ends after one won level";
        const auto& won = LevelHistory::Records();
        if (won.empty()) {
            ADD_FAILURE() << mode << ": no level won";
            return 0;
        }
        EXPECT_EQ(won.front().level, 1);
        EXPECT_EQ(won.front().templateName, "FirstRing");
        return won.front().match;
    }

    ::Testing::TempFolder temp;
    Engine::World world;
};

TEST_F(AutoPlayerTest, PerfectPlayMatchesTheDesign) {
    EXPECT_GE(Play("perfect"), 0.95f);
}

TEST_F(AutoPlayerTest, RandomPressesScoreClearlyLower) {
    EXPECT_LT(Play("random"), 0.7f);
}

TEST_F(AutoPlayerTest, FingersOnTheColoursAreLiftedWhenTheLevelGoesAway) {
    Tavi::Autoplay::SetCommandLine("perfect", 1);
    ASSERT_NE(world.LoadSceneNow("GameManager"), nullptr);
    const auto fingerDown = [] {
        for (const Engine::Touch& touch : Engine::Input::Touches())
            if (touch.IsDown())
                return true;
        return false;
    };
    int frame = 0;
    while (frame++ < 60 * 60 &&
           !(Gameplay::Instance() && Gameplay::Instance()->IsPlaying() && fingerDown()))
        world.Tick(1.0f / 60.0f);
    ASSERT_TRUE(fingerDown()) << "the bot never pressed a colour";
    // A level torn down under held buttons (a reload) must not leave touches down for ever:
    // the home screen only hears the first touch, so a stuck one would block every tap.
    Engine::DestroyImmediate(&Gameplay::Instance()->GetSceneObject());
    for (int i = 0; i < 3; ++i)
        world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(fingerDown());
}

}  // namespace
