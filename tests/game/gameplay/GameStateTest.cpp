#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/GameStateManager.h"
#include "game/gameplay/InitState.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;

namespace {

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
    const int plays = Statistics::Instance()->PlayCount();
    gameplay->Play();
    gameplay->SetKeyAmount(2);
    gameplay->Win();
    EXPECT_EQ(profile.Level(), 7);
    EXPECT_EQ(profile.KeyAmount(), 3);
    EXPECT_EQ(Statistics::Instance()->PlayCount(), plays + 1);
    EXPECT_TRUE(Statistics::Instance()->IsKeyCollected(6));
    EXPECT_FALSE(gameplay->PutCakeInBox());
}

TEST_F(GameplayStatesTest, TheControllerIsGoneWithItsScene) {
    Frame();
    Engine::DestroyImmediate(&gameplay->GetSceneObject());
    EXPECT_EQ(Gameplay::Instance(), nullptr);
}

}  // namespace
