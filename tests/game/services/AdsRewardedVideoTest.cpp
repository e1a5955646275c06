/*
 * Checks that a request for a rewarded video gets the right answer: watched, closed, failed or not
 * ready. The fixture collects the answers in order, and the tests compare them with the logged
 * events, the place they carry, the message toast and the loading shield. A typical run is
 * request, two frames for the video to open, a wait for its length, a close, and two frames for
 * the answer. A second group has the remote configuration let an interstitial take the place of a
 * missing video.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AdsFixture.h"

using namespace Tavi;

namespace {

class AdsRewardedVideoTest : public AdsFixture {
protected:
    /// Asks for a video and records every answer.
    void Request(const std::string& place) {
        Ads::Instance()->ShowRewardedVideo(
            place, [this](RewardedVideoState state) { answers.push_back(state); });
    }
    // In order of arrival; empty means that the request is still open.
    std::vector<RewardedVideoState> answers;
};

TEST_F(AdsRewardedVideoTest, AWatchedVideoAnswersWatchedOnCloseAndQuietsInterstitials) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start();
    // Set before the request, because the level is copied to RWLevel when the video is shown.
    Profile::Instance()->SetLevel(7);
    Wait(1);
    ASSERT_TRUE(ads.RewardedVideoReady());
    Request("Shop");
    EXPECT_TRUE(loadingShield->ActiveSelf());
    Frames(2);
    EXPECT_EQ(network.Showing(), Sdk::LocalAds::View::RewardedVideo);
    EXPECT_FALSE(loadingShield->ActiveSelf());  // hidden when the video opens
    EXPECT_EQ(Profile::Instance()->RWLevel(), 7);
    EXPECT_EQ(PlaceOf("ad_rw_shown"), "Shop");

    // Just past the full length, so the video counts as watched when it is closed.
    Wait(network.ActiveSettings().rewardedSeconds + 0.1);
    EXPECT_TRUE(answers.empty());  // the answer comes when the player closes the video
    network.CloseAd();
    Frames(2);
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::Watched}));
    EXPECT_EQ(PlaceOf("ad_rw_watched"), "Shop");
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"ad_rw_clicked", "ad_rw_shown", "ad_rw_watched"}));

    // Twenty quiet seconds, even after ten games.
    Wait(25);
    // Ten games lift the time capping, which leaves the quiet period as the only thing to wait
    // for.
    Statistics::Instance()->SetPlayCount(Statistics::Instance()->PlayCount() + 10);
    Request("Shop");
    Frames(2);
    Wait(network.ActiveSettings().rewardedSeconds + 0.1);
    network.CloseAd();
    Frames(2);
    // The second video starts the quiet period anew. After 19 seconds it still runs; 1.5 more make
    // about 20.5, past the limit of twenty.
    Wait(19);
    EXPECT_FALSE(ads.CanShowInterstitial());
    Wait(1.5);
    EXPECT_TRUE(ads.CanShowInterstitial());
}

TEST_F(AdsRewardedVideoTest, ClosingBeforeTheEndAnswersClosed) {
    Sdk::LocalAds& network = UseNetwork();
    Start();
    Wait(1);
    Request("get_key");
    Frames(2);
    network.CloseAd();  // the close button is not there yet
    Frames(1);
    EXPECT_EQ(network.Showing(), Sdk::LocalAds::View::RewardedVideo);
    // Now the button is there while part of the video remains, which is the only span in which a
    // close can end it early.
    Wait(network.ActiveSettings().rewardedCloseAfterSeconds);
    ASSERT_TRUE(network.CloseButtonVisible());
    ASSERT_GT(network.RewardedSecondsLeft(), 0.0);
    network.CloseAd();
    Frames(2);
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::Closed}));
    EXPECT_FALSE(Logged("ad_rw_watched"));
    // Leaving early is the player's own choice, so the message for a missing video does not
    // appear.
    EXPECT_EQ(ToastCount(), 0);
}

TEST_F(AdsRewardedVideoTest, NoVideoAnswersNotReadyAtOnceWithTheMessage) {
    UseNetwork({.loadDelaySeconds = 0.5, .fillRate = 0.0});
    Start();
    Wait(1);
    Request("RandomGift");
    // No frame has run since the request: the answer comes inside the call, and the loading shield
    // is down again.
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::NotReady}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"ad_rw_clicked", "ad_rw_not_available"}));
    EXPECT_EQ(PlaceOf("ad_rw_clicked"), "RandomGift");
    EXPECT_EQ(ToastCount(), 1);
    EXPECT_FALSE(loadingShield->ActiveSelf());
}

TEST_F(AdsRewardedVideoTest, BeforeInitNoVideoIsReady) {
    UseNetwork();
    // Long enough for a load of half a second, so only the missing Init explains the answer.
    Wait(2);
    Request("Shop");
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::NotReady}));
}

TEST_F(AdsRewardedVideoTest, AFailedShowAnswersFailedWithTheMessage) {
    // The load succeeds and the show is refused, so the request is accepted first and the shield
    // goes up. The failure has to take it down again, or it would stay over the screen.
    UseNetwork({.loadDelaySeconds = 0.5, .fillRate = 1.0, .showFailureRate = 1.0});
    Start();
    Wait(1);
    Request("UpgradeBox");
    EXPECT_TRUE(loadingShield->ActiveSelf());
    Frames(2);
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::Failed}));
    EXPECT_TRUE(Logged("ad_rw_show_failed"));
    EXPECT_EQ(ToastCount(), 1);
    EXPECT_FALSE(loadingShield->ActiveSelf());
}

TEST_F(AdsRewardedVideoTest, ASecondRequestWhileOneIsPendingIsClosedAtOnceAndKeepsThePlace) {
    Sdk::LocalAds& network = UseNetwork();
    Start();
    Wait(1);
    Request("Shop");
    Request("gameplay_skip");
    // This answer belongs to the second request; the first is still waiting. The refused one must
    // not overwrite the place either, or the later events would carry gameplay_skip instead of
    // Shop.
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::Closed}));
    Frames(2);
    Wait(network.ActiveSettings().rewardedSeconds + 0.1);
    network.CloseAd();
    Frames(2);
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::Closed,
                                                        RewardedVideoState::Watched}));
    EXPECT_EQ(PlaceOf("ad_rw_shown"), "Shop");
    EXPECT_EQ(PlaceOf("ad_rw_watched"), "Shop");
}

TEST_F(AdsRewardedVideoTest, TheCallerMayAskAgainFromItsAnswer) {
    Sdk::LocalAds& network = UseNetwork();
    Start();
    Wait(1);
    // Stays empty if the inner answer never comes, so a lost callback can be told apart from a
    // wrong state.
    std::optional<RewardedVideoState> second;
    Ads::Instance()->ShowRewardedVideo("Shop", [&](RewardedVideoState) {
        // Asked from inside the first answer. The first request must no longer count as pending by
        // then, otherwise this one would get Closed.
        Ads::Instance()->ShowRewardedVideo("Shop", [&](RewardedVideoState s) { second = s; });
    });
    Frames(2);
    Wait(network.ActiveSettings().rewardedCloseAfterSeconds);
    network.CloseAd();
    Frames(2);
    // Not refused as pending: the network simply has no next video loaded yet.
    EXPECT_EQ(second, RewardedVideoState::NotReady);
}

// The interstitial stands in for a missing rewarded video.
class SubstituteInterstitialTest : public AdsRewardedVideoTest {
protected:
    Sdk::LocalAds& Begin(double showFailureRate = 0.0) {
        // Interstitials always fill and rewarded videos never do, which leaves the interstitial as
        // the only ad to offer.
        Sdk::LocalAds& network = UseNetwork({.loadDelaySeconds = 0.5,
                                             .fillRate = 1.0,
                                             .rewardedFillRate = 0.0,
                                             .showFailureRate = showFailureRate});
        Start(R"({"interstitial_as_rewarded_video": true})");
        Wait(4);
        EXPECT_FALSE(Ads::Instance()->RewardedVideoReady());
        EXPECT_TRUE(network.IsInterstitialReady());
        return network;
    }
};

TEST_F(SubstituteInterstitialTest, ClosingTheInterstitialAnswersWatched) {
    Sdk::LocalAds& network = Begin();
    Request("gameplay_skip");
    Frames(2);
    EXPECT_EQ(network.Showing(), Sdk::LocalAds::View::Interstitial);
    // An ordinary interstitial would name its capping time here, as in FS60.
    EXPECT_EQ(network.ShowingPlacement(), "");
    EXPECT_EQ(PlaceOf("fs_as_rw_shown"), "gameplay_skip");
    EXPECT_FALSE(Ads::Instance()->InterstitialShown());  // not counted as an interstitial
    // The click is made to show that it is not reported as an interstitial's click. Closing then
    // answers Watched, with no minimum time on screen.
    network.ClickAd();
    network.CloseAd();
    Frames(2);
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::Watched}));
    EXPECT_EQ(PlaceOf("fs_as_rw_watched"), "gameplay_skip");
    EXPECT_FALSE(Logged("ad_fs_shown"));
    EXPECT_FALSE(Logged("ad_fs_clicked"));
    EXPECT_FALSE(Logged("ad_rw_watched"));
    EXPECT_FALSE(loadingShield->ActiveSelf());
    EXPECT_TRUE(Ads::Instance()->RequestingInterstitial());
    // It counts as a watched video for the quiet period.
    Statistics::Instance()->SetPlayCount(Statistics::Instance()->PlayCount() + 10);
    Wait(5);
    EXPECT_FALSE(Ads::Instance()->CanShowInterstitial());
}

TEST_F(SubstituteInterstitialTest, AFailedSubstituteAnswersFailed) {
    // The interstitial loads, but showing it is always refused.
    Begin(1.0);
    Request("Shop");
    Frames(2);
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::Failed}));
    EXPECT_TRUE(Logged("fs_as_rw_failed"));
    EXPECT_EQ(ToastCount(), 1);
    EXPECT_FALSE(loadingShield->ActiveSelf());
}

TEST_F(SubstituteInterstitialTest, WithoutTheOptionThereIsNoSubstitute) {
    // The same fill rates as in Begin, with the option left out of the configuration: the loaded
    // interstitial alone is not enough.
    UseNetwork({.loadDelaySeconds = 0.5, .fillRate = 1.0, .rewardedFillRate = 0.0});
    Start();
    Wait(4);
    Request("Shop");
    EXPECT_EQ(answers, (std::vector<RewardedVideoState>{RewardedVideoState::NotReady}));
}

// VIP stops interstitials and the display of banners, but a video the player asks for is still
// accepted. No frame runs after the request, so it is pending and unanswered.
TEST_F(AdsRewardedVideoTest, VipPlayersStillGetRewardedVideos) {
    UseNetwork();
    Ads& ads = Start();
    Profile::Instance()->SetVIP(true);
    Wait(1);
    EXPECT_TRUE(ads.RewardedVideoReady());
    Request("Shop");
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(ads.RewardedVideoPending());
}

}  // namespace
