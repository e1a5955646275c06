/*
 * Checks when a banner is loaded, shown and hidden, and that the scene's shield follows it. Each
 * test picks a local network, starts the ads through the fixture and moves the clock with Wait,
 * since a load takes half a second. Results are read from the network's visible state, the
 * analytics event names and the load entries in the ads' state dump. Loading and showing are
 * separate steps: a show may come first and is then remembered until the banner arrives.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"

using namespace Tavi;

namespace {

constexpr const char* BANNER_ON = R"({"banner_enabled": true})";

class AdsBannerTest : public AdsFixture {};

TEST_F(AdsBannerTest, ALoadedBannerWaitsForAShowAndThenGoesUpOverItsShield) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start(BANNER_ON);
    ads.LoadBanner();
    EXPECT_FALSE(ads.IsBannerReady());
    Wait(1);
    EXPECT_TRUE(ads.IsBannerReady());
    EXPECT_FALSE(network.BannerVisible());
    EXPECT_FALSE(bannerShield->ActiveSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"ad_bn_loaded"}));

    ads.ShowBanner();
    EXPECT_TRUE(network.BannerVisible());
    EXPECT_TRUE(bannerShield->ActiveSelf());
    EXPECT_EQ(Events(), (std::vector<std::string>{"ad_bn_loaded", "ad_bn_shown"}));

    ads.HideBanner();
    EXPECT_FALSE(network.BannerVisible());
    EXPECT_FALSE(bannerShield->ActiveSelf());
    ads.LoadBanner();  // already loaded: nothing new
    Wait(1);
    EXPECT_EQ(Recorded("banner_load"), 1);
    ads.ShowBanner();
    EXPECT_TRUE(network.BannerVisible());
    network.ClickBanner();
    Frames(2);
    EXPECT_TRUE(Logged("ad_bn_clicked"));
}

// The show starts the load and is remembered as wanted. The hide clears only the wish: the load
// still finishes, so the banner is ready but stays off screen.
TEST_F(AdsBannerTest, AHideTakesBackAShowThatWasStillWaitingForItsBanner) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start(BANNER_ON);
    ads.ShowBanner();
    EXPECT_TRUE(ads.BannerWanted());
    ads.HideBanner();
    Wait(1);
    EXPECT_TRUE(ads.IsBannerReady());
    EXPECT_FALSE(network.BannerVisible());
    EXPECT_FALSE(Logged("ad_bn_shown"));
}

TEST_F(AdsBannerTest, ShowingBeforeTheBannerIsLoadedLoadsIt) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start(BANNER_ON);
    ads.ShowBanner();
    // The event and the shield wait for the banner itself, not for the request.
    EXPECT_FALSE(Logged("ad_bn_shown"));
    EXPECT_FALSE(bannerShield->ActiveSelf());
    Wait(1);
    EXPECT_TRUE(network.BannerVisible());
    EXPECT_TRUE(Logged("ad_bn_shown"));
}

// Whether a load request reaches the network, and whether the banner ends up on screen.
struct BannerCase {
    const char* name;
    const char* remote;
    bool started;
    bool vip;
    // Separate from `shows`, because a VIP player's banner is loaded but not displayed.
    bool loads;
    bool shows;
};

class BannerRules : public AdsFixture, public testing::WithParamInterface<BannerCase> {};

TEST_P(BannerRules, DecideLoadingAndShowing) {
    const BannerCase& c = GetParam();
    Sdk::LocalAds& network = UseNetwork();
    // Without Start the remote text is not fetched at all, so the last case hands over BANNER_ON
    // without effect.
    Ads& ads = c.started ? Start(c.remote) : *Ads::Instance();
    Profile::Instance()->SetVIP(c.vip);
    ads.LoadBanner();
    ads.ShowBanner();
    Wait(1);
    EXPECT_EQ(Recorded("banner_load") > 0, c.loads);
    EXPECT_EQ(network.BannerVisible(), c.shows);
    EXPECT_EQ(bannerShield->ActiveSelf(), c.shows);
    EXPECT_EQ(ads.CanShowBanner(), c.shows);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ads, BannerRules,
    testing::Values(BannerCase{"enabled", BANNER_ON, true, false, true, true},
                    BannerCase{"disabled_by_default", "{}", true, false, false, false},
                    BannerCase{"vip_loads_but_never_shows", BANNER_ON, true, true, true, false},
                    BannerCase{"not_before_init", BANNER_ON, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsBannerTest, AFailedLoadIsReportedAndTheNextShowTriesAgain) {
    UseNetwork({.loadDelaySeconds = 0.5, .fillRate = 0.0});
    Ads& ads = Start(BANNER_ON);
    ads.LoadBanner();
    Wait(1);
    EXPECT_TRUE(Logged("ad_bn_load_failed"));
    EXPECT_FALSE(ads.IsBannerReady());
    ads.ShowBanner();
    // Counted without waiting: the failed load was the first, and the show begins the second at
    // once.
    EXPECT_EQ(Recorded("banner_load"), 2);
}

TEST_F(AdsBannerTest, ABrokenBindingIsIgnoredWhenShowingAndHiding) {
    Sdk::LocalAds& network = UseNetwork();
    Ads& ads = Start(BANNER_ON);
    ads.LoadBanner();
    Wait(1);
    ads.HideBanner();
    // Broken only after the banner has loaded, so that just the show and the hide meet the
    // failure. The shield is switched all the same.
    network.SetBindingBroken(true);
    EXPECT_NO_THROW(ads.ShowBanner());
    EXPECT_TRUE(bannerShield->ActiveSelf());
    EXPECT_NO_THROW(ads.HideBanner());
    EXPECT_FALSE(bannerShield->ActiveSelf());
}

}  // namespace
