// The gameplay screen's debug moves: a restart moves the profile's level and allows
// interstitials again, the back key does nothing during play.

#include <gtest/gtest.h>

#include "game/economy/Profile.h"
#include "game/gameplay/GameplayScene.h"
#include "game/services/Ads.h"
#include "tests/game/gameplay/GameplayRig.h"

using namespace Tavi;

namespace {

// Adds the screen component to the controller's own object in the finished rig and writes its
// reference before the first frame runs.
class GameplaySceneFlowTest : public ::Testing::GameplayRig {
protected:
    void SetUp() override {
        GameplayRig::SetUp();
        screen = gameplay->GetSceneObject().AddComponent<GameplayScene>();
        ::Testing::FieldWriter().Ref("gameplay", gameplay).Into(*screen);
        Frame();
    }
    GameplayScene* screen = nullptr;
};

TEST_F(GameplaySceneFlowTest, RestartMovesTheLevelAndAllowsInterstitials) {
    struct Case {
        int level;
        int move;
        int replayed;
    };
    // Level 5 with a move of -1 gives 4, with 0 it stays 5 and with 1 it gives 6. Interstitials
    // are forbidden again in every round, so each pass shows that Restart itself allowed them.
    for (const Case c : {Case{5, -1, 4}, Case{5, 0, 5}, Case{5, 1, 6}}) {
        Profile::Instance()->SetLevel(c.level);
        Ads::Instance()->SetInterstitialAllowed(false);
        screen->Restart(c.move);
        EXPECT_EQ(Profile::Instance()->Level(), c.replayed);
        EXPECT_TRUE(Ads::Instance()->InterstitialAllowed());
    }
    EXPECT_FALSE(screen->AliveAfterClose());
}

// Permission is granted first so that the change made by Play is visible. After the win, StopAuto
// and Resume are called to show that neither leads back from the won state into play.
TEST_F(GameplaySceneFlowTest, PlayingForbidsInterstitialsUntilTheLevelIsWon) {
    Ads::Instance()->SetInterstitialAllowed(true);
    gameplay->Play();
    EXPECT_FALSE(Ads::Instance()->InterstitialAllowed());
    screen->OnBackButtonPressed();
    EXPECT_TRUE(gameplay->IsPlaying());
    gameplay->Win();
    EXPECT_TRUE(Ads::Instance()->InterstitialAllowed());
    gameplay->StopAuto(0);
    gameplay->Resume();
    EXPECT_TRUE(gameplay->IsWon()) << "a won level is left only by a reload";
}

}  // namespace
