// One reading of --autoplay for every bot, and one bot object per world that every registered
// bot joins.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/framework/Autoplay.h"

using namespace Tavi;

namespace {

// Names match exactly: a capital or a trailing space is refused, not folded or trimmed. For a
// known mode, Name() must give back the text that Parse() took.
TEST(AutoplayTest, OnlyTheKnownModesAreTaken) {
    struct Case {
        const char* name;
        std::optional<Autoplay::Mode> mode;
    };
    const Case cases[] = {{"perfect", Autoplay::Mode::Perfect},
                          {"random", Autoplay::Mode::Random},
                          {"rewards", Autoplay::Mode::Rewards},
                          {"explore", Autoplay::Mode::Explore},
                          {"Perfect", std::nullopt},
                          {"perfect ", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(Autoplay::Parse(c.name), c.mode) << "'" << c.name << "'";
        if (c.mode) {
            EXPECT_EQ(Autoplay::Name(*c.mode), c.name);
        }
    }
}

class AutoplayRunTest : public testing::Test {
protected:
    // Runs once before the suite's tests, since registrations are kept outside the world and serve
    // the tests that follow. The probe writes mode and levels into a child's name: "random" with 3
    // gives "probe random 3".
    static void SetUpTestSuite() {
        // A bot that leaves a mark of what it was given; it holds nothing of a test.
        Autoplay::Register("probe", [](Engine::SceneObject& bots, const Autoplay::Run& run) {
            Engine::SceneObject::Create(
                "probe " + std::string(Autoplay::Name(run.mode)) + " " + std::to_string(run.levels),
                &bots.GetTransform());
        });
    }
    // The command line is static state, so a mode left here would start bots in the next test.
    void TearDown() override { Autoplay::SetCommandLine({}, 0); }
    static void Ask(const std::string& mode, int levels = 0) {
        Autoplay::SetCommandLine(mode, levels);
    }
    Engine::World world;
};

// The second Start() returns the same object, and the child count of 1 shows that the bots were
// not built again.
TEST_F(AutoplayRunTest, TheBotsAreMadeOnceWithTheModeAndLevelsAsked) {
    Ask("random", 3);
    Engine::SceneObject* bots = Autoplay::Start();
    ASSERT_NE(bots, nullptr);
    EXPECT_EQ(Autoplay::Start(), bots);
    ASSERT_EQ(bots->GetTransform().ChildCount(), 1);
    EXPECT_EQ(bots->GetTransform().GetChild(0)->GetSceneObject().Name(), "probe random 3");
}

TEST_F(AutoplayRunTest, RegisteringABotAgainKeepsOne) {
    // Called by hand to register "probe" a second time; two registrations under one name would
    // show as two children.
    SetUpTestSuite();
    Ask("perfect");
    Engine::SceneObject* bots = Autoplay::Start();
    ASSERT_NE(bots, nullptr);
    EXPECT_EQ(bots->GetTransform().ChildCount(), 1);
}

TEST_F(AutoplayRunTest, WithoutAModeThereAreNoBots) {
    Engine::LogCapture log;
    EXPECT_EQ(Autoplay::Start(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
}

TEST_F(AutoplayRunTest, AnUnknownModeIsReportedOnceAndThereAreNoBots) {
    // Capturing starts before the mode is set, so the warning is counted whether it comes from
    // setting the mode or from Start().
    Engine::LogCapture log;
    Ask("wander");
    EXPECT_EQ(Autoplay::Start(), nullptr);
    EXPECT_EQ(Autoplay::Start(), nullptr);
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "unknown mode 'wander'"), 1u);
}

}  // namespace
