/*
 * Checks the game's states at three levels. Probe states that write to a shared journal show the
 * order in which the state manager calls them. The gameplay rig then drives the real controller
 * through its states and looks at what a win saves in the profile and the statistics. The last
 * part runs the banner rule against a local ad network and a local remote config, first as a plain
 * function of the level and then in time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/InitState.h"
#include "game/services/Ads.h"
#include "game/services/Config.h"
#include "sdk/LocalAds.h"
#include "sdk/LocalRemoteConfig.h"
#include "sdk/Services.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;

namespace {

// Writes each call it receives to a journal shared with the other probes, so the order across
// states can be compared as one list. The journal is held by reference and has to outlive the
// probe.
class ProbeState : public GameState {
public:
    ProbeState(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    void Enter() override { journal.push_back(name + ".Enter"); }
    void Exit() override { journal.push_back(name + ".Exit"); }
    void Execute() override { journal.push_back(name + ".Execute"); }
    const char* Name() const override { return name.c_str(); }

private:
    std::string name;
    std::vector<std::string>& journal;
};

TEST(GameStateManagerTest, ExitsTheOldStateBeforeEnteringTheNewOneAndIgnoresReentry) {
    std::vector<std::string> journal;
    ProbeState a("a", journal), b("b", journal);
    GameStateManager manager;
    // No state is set yet, so this call must leave nothing in the journal. The same holds for the
    // last Execute, after the change to null has made b exit.
    manager.Execute();
    manager.ChangeState(&a);
    manager.ChangeState(&a);
    manager.Execute();
    manager.ChangeState(&b);
    manager.ChangeState(nullptr);
    manager.Execute();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Enter", "a.Execute", "a.Exit", "b.Enter", "b.Exit"}));
    EXPECT_EQ(manager.CurrentState(), nullptr);
}

TEST(BannerRuleTest, NoBannerBeforeLevelFourAtOnceOnFourLaterAfterFifteenSeconds) {
    struct Case {
        int level;
        InitState::BannerPlan plan;
    };
    // An empty plan means no banner. The rule turns at level 4, which shows it at once; from 5 on
    // it waits 15 seconds, with 120 standing for levels far along.
    const Case cases[] = {
        {1, {}},
        {3, {}},
        {4, {.show = true, .delay = 0}},
        {5, {.show = true, .delay = 15}},
        {9, {.show = true, .delay = 15}},
        {120, {.show = true, .delay = 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitState::BannerFor(c.level), c.plan) << "level " << c.level;
}

class GameplayStatesTest : public Testing::GameplayRig {};

TEST_F(GameplayStatesTest, StartsInInitAndMovesThroughPlayPauseWinAndBox) {
    EXPECT_STREQ(gameplay->StateName(), "none");
    Frame();
    EXPECT_STREQ(gameplay->StateName(), "init");
    EXPECT_EQ(Gameplay::Instance(), gameplay);

    gameplay->Play();
    // The second call must do no harm: the state stays "play".
    gameplay->Play();
    EXPECT_STREQ(gameplay->StateName(), "play");
    gameplay->Pause();
    EXPECT_STREQ(gameplay->StateName(), "pause");
    gameplay->Resume();
    EXPECT_TRUE(gameplay->IsPlaying());
    gameplay->Win();
    EXPECT_TRUE(gameplay->IsWon());
    gameplay->DecorateBox();
    EXPECT_STREQ(gameplay->StateName(), "box");
}

TEST_F(GameplayStatesTest, TheWinSavesTheLevelProgressAndTheKeysFound) {
    Frame();
    Profile& profile = *Profile::Instance();
    profile.SetLevel(6);
    profile.SetKeyAmount(1);
    // Taken before the win, so the check below asks for one more play whatever the count was.
    const int plays = Statistics::Instance()->PlayCount();
    gameplay->Play();
    // The keys found in this level are held by the controller until the win adds them to the
    // profile: 1 owned and 2 found make 3.
    gameplay->SetKeyAmount(2);
    gameplay->Win();
    EXPECT_EQ(profile.Level(), 7);
    EXPECT_EQ(profile.KeyAmount(), 3);
    EXPECT_EQ(Statistics::Instance()->PlayCount(), plays + 1);
    // The key is noted for level 6, the one just won, although the profile has already moved on to
    // 7.
    EXPECT_TRUE(Statistics::Instance()->IsKeyCollected(6));
    EXPECT_FALSE(gameplay->PutCakeInBox());
}

TEST_F(GameplayStatesTest, TheControllerIsGoneWithItsScene) {
    Frame();
    Engine::DestroyImmediate(&gameplay->GetSceneObject());
    EXPECT_EQ(Gameplay::Instance(), nullptr);
}

}  // namespace

namespace {

// The level rule at a level start, over the test network with a banner that loads in a tenth
// of a second: a banner that arrives before the rule asked for one stays down.
struct BannerLevelCase {
    int level;
    bool upAfterOneSecond;
    bool upAfterSixteenSeconds;
};

class BannerAtLevelStartTest : public Testing::GameplayRig,
                               public testing::WithParamInterface<BannerLevelCase> {
protected:
    void SetUp() override {
        Testing::GameplayRig::SetUp();
        // The level waits until the ads have started, as they have by the time a player is
        // several levels in.
        gameplay->GetSceneObject().SetActive(false);
        // Starts from empty services, then puts in the local ads and remote config before Config
        // is initialised, since that is what reads them.
        Sdk::Services::Reset();
        Sdk::Services& services = Sdk::Services::Get();
        services.ads = std::make_unique<Sdk::LocalAds>(
            Sdk::LocalAds::Settings{.loadDelaySeconds = 0.1}, Sdk::LocalAds::Overrides{});
        const auto remote = temp / "remote.json";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the remote config is pointed at it.
        std::ofstream(remote) << R"({"banner_enabled": true})";
        services.remoteConfig = std::make_unique<Sdk::LocalRemoteConfig>(
            Sdk::LocalRemoteConfig::Settings{.source = remote.string()});
        Config::Instance()->Init();
        // Waits for the fetch, so the level does not start with the banner setting still on its
        // way. The frames that follow give the ads time to report that they have started.
        services.remoteConfig->WaitForFetch();
        Frames(2);
        ASSERT_TRUE(Ads::Instance()->Initialized());
    }
    // The scene goes first and the services after it, so the controller is not left running
    // without them.
    void TearDown() override {
        Testing::GameplayRig::TearDown();
        Sdk::Services::Reset();
    }
    Sdk::LocalAds& Network() { return *Sdk::Services::Get().ads; }
};

TEST_P(BannerAtLevelStartTest, TheBannerGoesUpOnlyWhenTheLevelRuleAsks) {
    const BannerLevelCase& c = GetParam();
    Profile::Instance()->SetLevel(c.level);
    // The level starts here, with the profile's level already set, so the time below counts from
    // this point.
    gameplay->GetSceneObject().SetActive(true);
    Seconds(1.0f);
    EXPECT_STREQ(gameplay->StateName(), "init");
    EXPECT_TRUE(Network().BannerLoaded()) << "every level start loads the banner";
    EXPECT_EQ(Network().BannerVisible(), c.upAfterOneSecond);
    // Together with the first second this makes 16, just past the 15-second delay: on level 5 the
    // banner is down at the first check and up at this one.
    Seconds(15.0f);
    EXPECT_EQ(Network().BannerVisible(), c.upAfterSixteenSeconds);
}

INSTANTIATE_TEST_SUITE_P(Levels, BannerAtLevelStartTest,
                         testing::Values(BannerLevelCase{1, false, false},
                                         BannerLevelCase{4, true, true},
                                         BannerLevelCase{5, false, true}),
                         [](const auto& info) {
                             // The number gives each case a name of its own, made of letters and
                             // digits as the test framework requires.
                             return "level" + std::to_string(info.param.level);
                         });

}  // namespace
