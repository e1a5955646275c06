/*
 * Checks when an interstitial is permitted and what becomes of the caller's callback. The callback
 * is the caller's way to go on, so where it is counted it must run exactly once, whether the ad is
 * refused, comes up or fails. Time is the world's clock, moved by Wait, and played games are added
 * through Statistics. Many tests first wait 31 seconds, which gets them past the default first
 * capping and leaves time for the preload that begins with Init.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/core/Log.h"

using namespace Tavi;

namespace {

class AdsInterstitialTest : public AdsFixture {};

// When an interstitial may be shown, on the fake clock (seconds since Init).
struct PermissionCase {
    const char* name;
    // Kept a little off the limits, such as 29 and 30.5 around thirty, because Start runs frames
    // of its own.
    double secondsAfterInit;
    int gamesPlayed;
    bool vip;
    bool expected;
};

class InterstitialPermission : public AdsFixture,
                               public testing::WithParamInterface<PermissionCase> {};

TEST_P(InterstitialPermission, FollowsTheCappingRules) {
    const PermissionCase& c = GetParam();
    UseNetwork();
    Ads& ads = Start();
    Profile::Instance()->SetVIP(c.vip);
    // Added to the present count, so the case does not depend on what the count was before.
    Statistics::Instance()->SetPlayCount(Statistics::Instance()->PlayCount() + c.gamesPlayed);
    Wait(c.secondsAfterInit);
    EXPECT_EQ(ads.CanShowInterstitial(), c.expected);
}

// Two limits work together. At 21 seconds the thirty-second capping still holds, and ten games
// lift it but nine do not. At 19 seconds even ten games do not help, because the twenty-second
// quiet period is still running. VIP overrides both, even at 120 seconds with 20 games.
INSTANTIATE_TEST_SUITE_P(
    Ads, InterstitialPermission,
    testing::Values(
        PermissionCase{"first_capping_not_over", 29.0, 0, false, false},
        PermissionCase{"first_capping_over", 30.5, 0, false, true},
        PermissionCase{"ten_games_lift_the_time_capping", 21.0, 10, false, true},
        PermissionCase{"nine_games_do_not", 21.0, 9, false, false},
        // The quiet period after a rewarded video counts from start-up before any video.
        PermissionCase{"ten_games_still_wait_for_the_rewarded_quiet_period", 19.0, 10, false,
                       false},
        PermissionCase{"vip_never", 120.0, 20, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsInterstitialTest, NothingIsAllowedBeforeInit) {
    UseNetwork();
    Ads& ads = *Ads::Instance();
    // Longer than the first capping, so only the missing Init can be the reason for the refusal.
    Wait(40);
    EXPECT_FALSE(ads.CanShowInterstitial());
    int finished = 0;
    ads.ShowInterstitial([&] { ++finished; });
    // A refused show answers inside the call, with no frame in between.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Logged("ad_fs_requested"));
}

TEST_F(AdsInterstitialTest, AShownInterstitialContinuesTheCallerOnceItIsUpAndCapsTheNextOne) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start();
    Wait(31);
    ASSERT_TRUE(network.IsInterstitialReady());
    int finished = 0;
    ads.ShowInterstitial([&] { ++finished; });
    EXPECT_EQ(finished, 0);  // waits for the network
    Frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(network.Showing(), Sdk::LocalAds::View::Interstitial);
    // The number in the placement is the capping time in seconds, here the default.
    EXPECT_EQ(network.ShowingPlacement(), "FS60");
    EXPECT_TRUE(ads.InterstitialShown());
    EXPECT_EQ(Events(), (std::vector<std::string>{"ad_fs_requested", "ad_fs_shown"}));

    network.CloseAd();
    Frames(2);
    EXPECT_EQ(network.Showing(), Sdk::LocalAds::View::None);
    EXPECT_TRUE(ads.RequestingInterstitial());  // the next one preloads at once
    EXPECT_EQ(finished, 1);
    Wait(1);
    EXPECT_TRUE(network.IsInterstitialReady());
    // After the first one the longer capping applies.
    Wait(31);
    EXPECT_FALSE(ads.CanShowInterstitial());
    // About 1 + 31 = 32 seconds have passed since the ad closed, enough for the first capping but
    // not for the sixty seconds that now apply. Thirty more make about 62.
    Wait(30);
    EXPECT_TRUE(ads.CanShowInterstitial());
}

TEST_F(AdsInterstitialTest, WhileALevelIsPlayedALoadedInterstitialWaitsAndTheCallerGoesOn) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start();
    Wait(31);
    // Start had switched this on. With it off the caller continues at once, and the loaded ad is
    // kept for later instead of being used up.
    ads.SetInterstitialAllowed(false);
    int finished = 0;
    ads.ShowInterstitial([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    Frames(2);
    EXPECT_EQ(network.Showing(), Sdk::LocalAds::View::None);
    EXPECT_TRUE(network.IsInterstitialReady());
    EXPECT_FALSE(Logged("ad_fs_shown"));
}

TEST_F(AdsInterstitialTest, ARequestMakesAtMostThreeLoadsThenTheNextShowStartsAnother) {
    UseNetwork({.loadDelaySeconds = 0.5, .fillRate = 0.0});
    Ads& ads = Start();
    Wait(31);
    // The dump has one load entry for the whole request, while each of its three attempts adds a
    // failure entry.
    EXPECT_EQ(Recorded("interstitial_load"), 1);
    EXPECT_EQ(Recorded("interstitial_load_failed"), 3);
    EXPECT_FALSE(ads.RequestingInterstitial());
    EXPECT_EQ(ads.GetInterstitialState(), InterstitialState::LoadFailed);

    int finished = 0;
    ads.ShowInterstitial([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    // This show finds no ad, reports that and lets the caller go on, then starts the second
    // request in the same call.
    EXPECT_EQ(Events(), (std::vector<std::string>{"ad_fs_requested", "ad_fs_load_failed"}));
    EXPECT_TRUE(ads.RequestingInterstitial());
    EXPECT_EQ(Recorded("interstitial_load"), 2);
}

TEST_F(AdsInterstitialTest, NoRequestGoesThroughWhileTheFirstLoadRuns) {
    UseNetwork({.loadDelaySeconds = 40.0});
    Ads& ads = Start();
    // Ten games and 21 seconds satisfy both time rules, so the load of forty seconds is all that
    // stands in the way.
    Statistics::Instance()->SetPlayCount(Statistics::Instance()->PlayCount() + 10);
    Wait(21);
    // The first load is still running: no request goes through.
    EXPECT_FALSE(ads.CanShowInterstitial());
    ads.ShowInterstitial({});
    EXPECT_FALSE(Logged("ad_fs_requested"));
}

TEST_F(AdsInterstitialTest, AFailingShowCallsTheCallerOnceAndLoadsAgain) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start();
    Wait(31);
    // Set after the preload, so that the show fails and not the load.
    network.SetBindingBroken(true);
    int finished = 0;
    {
        Engine::LogCapture capture;
        ads.ShowInterstitial([&] { ++finished; });
        EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "interstitial show failed"),
                  1u);
    }
    EXPECT_EQ(finished, 1);
    // Working again for the next frames, which must not bring a second, late callback.
    network.SetBindingBroken(false);
    Frames(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(AdsInterstitialTest, AShowTheNetworkRefusesIsReportedAndRetried) {
    Sdk::LocalAds& network =
        UseNetwork({.loadDelaySeconds = 0.5, .fillRate = 1.0, .showFailureRate = 1.0});
    Ads& ads = Start();
    Wait(31);
    int finished = 0;
    ads.ShowInterstitial([&] { ++finished; });
    Frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Logged("ad_fs_show_failed"));
    EXPECT_FALSE(ads.InterstitialShown());
    Wait(1);
    EXPECT_TRUE(network.IsInterstitialReady());  // the retry loaded the next one
}

TEST_F(AdsInterstitialTest, ClicksAreReported) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start();
    Wait(31);
    ads.ShowInterstitial({});
    Frames(2);
    // The ad must be on screen before it can be clicked, hence the frames before this.
    network.ClickAd();
    Frames(2);
    EXPECT_TRUE(Logged("ad_fs_clicked"));
}

TEST_F(AdsInterstitialTest, TheRemoteCappingTimeNamesThePlacement) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads =
        Start(R"({"interstitial_capping_time": 45.5, "first_interstitial_capping_time": 5})");
    // The first capping is only 5 seconds here, but the quiet period of twenty seconds from
    // start-up still has to pass.
    Wait(21);
    ads.ShowInterstitial({});
    Frames(2);
    EXPECT_EQ(network.ShowingPlacement(), "FS45.5");
}

TEST_F(AdsInterstitialTest, PauseReachesTheNetwork) {
    Sdk::LocalAds& network = UseNetwork();
    Start();
    // Only the world is paused; the test makes no call on the ads, so they have to pass the change
    // on themselves.
    world.SetPaused(true);
    EXPECT_TRUE(network.Paused());
    world.SetPaused(false);
    EXPECT_FALSE(network.Paused());
}

}  // namespace
