/*
 * Runs a LocalAds network through simulated frames and checks its notifications, its queries and
 * the overlay that draws its ads. Make builds the network and turns its callbacks into short
 * strings in `heard`; a test then starts it with Init, asks for ads and advances time by ticking
 * the world, since results arrive during ticks rather than inside the call. Interstitials and
 * banners are loaded on request, while rewarded videos start loading with Init. The shared
 * services are reset around each test, so remote values set by one do not reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/LocalAds.h"
#include "sdk/Services.h"
#include "sdk/TestAdOverlay.h"

using Sdk::LocalAds;

namespace {

class LocalAdsTest : public testing::Test {
protected:
    void SetUp() override {
        Sdk::Services::Reset();
        // The banner's expected size follows from this surface: 320 dpi is twice the 160 dpi
        // baseline, so 50 density-independent pixels become 100 real ones.
        Engine::Screen::SetSurface({.width = 540, .height = 960, .dpi = 320, .framebuffer = 0});
    }
    void TearDown() override { Sdk::Services::Reset(); }

    /// A network whose every notification lands in `heard`, in order.
    LocalAds& Make(LocalAds::Settings settings, LocalAds::Overrides overrides = {}) {
        // Replaces any earlier network. The returned reference is valid until `ads` is reset or
        // Make runs again.
        ads = std::make_unique<LocalAds>(settings, overrides);
        Sdk::AdsCallbacks on;
        on.onInterstitialReady = [this] { heard.push_back("fs_ready"); };
        on.onInterstitialLoadFailed = [this](const Sdk::AdError&) { heard.push_back("fs_failed"); };
        on.onInterstitialOpened = [this] { heard.push_back("fs_opened"); };
        on.onInterstitialShowSucceeded = [this] { heard.push_back("fs_shown"); };
        on.onInterstitialShowFailed = [this](const Sdk::AdError&) {
            heard.push_back("fs_show_failed");
        };
        on.onInterstitialClosed = [this] { heard.push_back("fs_closed"); };
        on.onRewardedVideoAvailabilityChanged = [this](bool available) {
            heard.push_back(available ? "rw_available" : "rw_unavailable");
        };
        on.onRewardedVideoOpened = [this] { heard.push_back("rw_opened"); };
        on.onRewardedVideoEnded = [this] { heard.push_back("rw_ended"); };
        // The placement becomes part of the entry, so a test can check that the reward names the
        // one it showed, as in "rw_rewarded:Shop".
        on.onRewardedVideoRewarded = [this](const std::string& p) {
            heard.push_back("rw_rewarded:" + p);
        };
        on.onRewardedVideoClosed = [this] { heard.push_back("rw_closed"); };
        on.onBannerLoaded = [this] { heard.push_back("bn_loaded"); };
        on.onBannerLoadFailed = [this](const Sdk::AdError&) { heard.push_back("bn_failed"); };
        on.onBannerClicked = [this] { heard.push_back("bn_clicked"); };
        ads->SetCallbacks(on);
        return *ads;
    }
    // Advances the world in whole ticks of 0.1 s, rounding up: Wait(0.85) makes 9 ticks, or 0.9 s.
    // The small tolerance keeps the rounding error left by repeated subtraction from adding a
    // tick.
    void Wait(double seconds) {
        for (; seconds > 1e-6; seconds -= 0.1)
            world.Tick(0.1f);
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }
    Sdk::TestAdOverlay* Overlay() const { return world.FindObjectOfType<Sdk::TestAdOverlay>(); }

    Engine::World world;
    // Declared after the world, so it is destroyed before it.
    std::unique_ptr<LocalAds> ads;
    std::vector<std::string> heard;
};

// With a delay of 1 s, the first wait stops at 0.9 s and the second ends at 1.2 s. The rewarded
// video comes first because Init began its load before the interstitial was asked for.
TEST_F(LocalAdsTest, LoadsFinishAfterTheDelay) {
    LocalAds& network = Make({.loadDelaySeconds = 1.0});
    network.Init("7c3da4e6");
    network.LoadInterstitial();
    Wait(0.85);
    EXPECT_TRUE(heard.empty());
    Wait(0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"rw_available", "fs_ready"}));
    EXPECT_TRUE(network.IsInterstitialReady());
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
}

// At a rate of 0.3, 400 loads should bring about 120 ads. The bounds lie 40 to either side, over
// four standard deviations, and the fixed seed makes the draw repeatable.
TEST_F(LocalAdsTest, TheFillRateDecidesHowManyLoadsBringAnAd) {
    LocalAds& network = Make({.loadDelaySeconds = 0.0, .fillRate = 0.3, .seed = 7});
    network.Init("key");
    for (int i = 0; i < 400; ++i) {
        network.LoadInterstitial();
        world.Tick(0.02f);
        // A filled ad is shown and closed at once, so that the next load starts without one in
        // stock.
        if (network.IsInterstitialReady()) {
            network.ShowInterstitial();
            world.Tick(0.02f);
            network.CloseAd();
        }
    }
    // Each load must end exactly once, as ready or as failed, so the two counts add up to the
    // number of requests.
    const int filled = Count("fs_ready");
    EXPECT_EQ(filled + Count("fs_failed"), 400);
    EXPECT_GT(filled, 80);
    EXPECT_LT(filled, 160);
}

TEST_F(LocalAdsTest, ACallBeforeInitFailsInsteadOfLoading) {
    LocalAds& network = Make({.loadDelaySeconds = 0.0});
    network.LoadInterstitial();
    network.LoadBanner(Sdk::BannerSize::Smart, Sdk::BannerPosition::Bottom);
    network.ShowRewardedVideo("Shop");
    // No overlay drives a network that never started: the caller's world does, once it starts.
    network.Init("key");
    // Only the two failed loads are counted. Init starts a rewarded load that adds its own entry,
    // and Make records no callback for a rewarded show that fails.
    Wait(0.2);
    EXPECT_EQ(Count("fs_failed"), 1);
    EXPECT_EQ(Count("bn_failed"), 1);
}

TEST_F(LocalAdsTest, ARewardedVideoCountsDownRewardsAtTheEndAndClosesOnRequest) {
    LocalAds& network =
        Make({.loadDelaySeconds = 0.1, .rewardedSeconds = 3.0, .rewardedCloseAfterSeconds = 1.0});
    network.Init("key");
    // Lets the first rewarded video load, then drops its notification so that the list below
    // starts with the show.
    Wait(0.3);
    heard.clear();
    network.ShowRewardedVideo("Shop");
    Wait(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"rw_opened", "rw_unavailable"}));
    EXPECT_FALSE(network.CloseButtonVisible());
    // Five ticks of 0.1 s leave about 2.5 of the 3 seconds; the tolerance allows for one tick
    // either way. The label shows whole seconds and reads 3.
    EXPECT_NEAR(network.RewardedSecondsLeft(), 2.5, 0.11);
    EXPECT_EQ(Overlay()->SecondsLeft()->GetText(), "3");
    // Now 1.1 s into the video, past the 1 s after which it may be closed. The next wait brings it
    // to 3.1 s, past its end.
    Wait(0.6);
    EXPECT_TRUE(network.CloseButtonVisible());  // before the end
    Wait(2.0);
    EXPECT_EQ(Count("rw_rewarded:Shop"), 1);
    EXPECT_EQ(Count("rw_ended"), 1);
    network.CloseAd();
    Wait(0.3);
    EXPECT_EQ(Count("rw_closed"), 1);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());  // the next one loaded
}

TEST_F(LocalAdsTest, AutoCloseEndsFullScreenAdsOfUnattendedRuns) {
    LocalAds& network = Make({.loadDelaySeconds = 0.1}, {.autoCloseSeconds = 1.0});
    network.Init("key");
    network.LoadInterstitial();
    Wait(0.3);
    network.ShowInterstitial("FS60");
    // No CloseAd is called here: the 1 s override alone must end the ad within these 1.2 s.
    Wait(1.2);
    EXPECT_EQ(network.Showing(), LocalAds::View::None);
    EXPECT_EQ(Count("fs_closed"), 1);
}

TEST_F(LocalAdsTest, AShowWithoutAnAdFailsAndABrokenBindingThrows) {
    LocalAds& network = Make({.loadDelaySeconds = 0.1});
    network.Init("key");
    // No interstitial was loaded, so the failure is reported through the callback. A broken
    // binding instead throws from the call itself.
    network.ShowInterstitial();
    Wait(0.1);
    EXPECT_EQ(Count("fs_show_failed"), 1);
    network.SetBindingBroken(true);
    EXPECT_THROW(network.ShowInterstitial(), std::runtime_error);
    EXPECT_THROW(network.DisplayBanner(), std::runtime_error);
}

TEST_F(LocalAdsTest, RemoteValuesSetTheNetworkAndTheCommandLineWins) {
    // One value of each kind: a valid delay is taken, a valid fill rate loses to the override of
    // 0.75, and a text and an out-of-range number are refused in favour of the built-in settings.
    // The last two account for the two warnings expected.
    Sdk::Services::Get().remoteConfig->SetDefaults({{LocalAds::KEY_LOAD_DELAY, 4.0},
                                                    {LocalAds::KEY_FILL_RATE, 0.25},
                                                    {LocalAds::KEY_SHOW_FAILURE_RATE, "often"},
                                                    {LocalAds::KEY_REWARDED_SECONDS, 1e9}});
    // Must exist before the network is made and started, or warnings given there would go
    // uncounted.
    Engine::LogCapture capture;
    LocalAds& network = Make({}, {.fillRate = 0.75});
    network.Init("key");
    EXPECT_EQ(network.ActiveSettings().loadDelaySeconds, 4.0);
    EXPECT_EQ(network.ActiveSettings().fillRate, 0.75);
    EXPECT_EQ(network.ActiveSettings().showFailureRate, 0.0);
    EXPECT_EQ(network.ActiveSettings().rewardedSeconds, LocalAds::Settings{}.rewardedSeconds);
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "test ads"), 2u);
}

TEST_F(LocalAdsTest, TheOverlayShowsTheAdOverTheGameAndItsCloseButtonAnswersATap) {
    LocalAds& network = Make({.loadDelaySeconds = 0.1});
    network.Init("key");
    network.LoadInterstitial();
    network.LoadBanner(Sdk::BannerSize::Smart, Sdk::BannerPosition::Bottom);
    Wait(0.3);
    Sdk::TestAdOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    // Loading alone shows nothing; a full-screen ad appears only after its show call.
    EXPECT_FALSE(overlay->FullScreenVisible());

    network.DisplayBanner();
    world.Tick(0.02f);
    ASSERT_TRUE(overlay->Banner()->GetSceneObject().ActiveInHierarchy());
    // Casting to a reference throws if the transform is of another type, so the test fails instead
    // of reading a wrong rectangle.
    const Engine::Rect strip =
        dynamic_cast<Engine::RectTransform&>(overlay->Banner()->GetTransform()).ScreenRect();
    EXPECT_NEAR(strip.height, 320.0f / 160.0f * 50.0f, 0.5f);
    EXPECT_NEAR(strip.width, 540.0f, 0.5f);
    EXPECT_NEAR(strip.y, 0.0f, 0.5f);

    network.ShowInterstitial("FS60");
    world.Tick(0.02f);
    EXPECT_TRUE(overlay->FullScreenVisible());
    EXPECT_EQ(overlay->Title()->GetText(), "Test interstitial");
    const Engine::Rect close =
        dynamic_cast<Engine::RectTransform&>(overlay->CloseButton()->GetTransform()).ScreenRect();
    const Engine::Vector2 centre{close.x + close.width / 2, close.y + close.height / 2};
    // Press and release go into separate frames to form a tap on the button's centre. The extra
    // tick afterwards leaves a frame for the close to reach the callback and the overlay.
    Engine::Input::InjectTouch(0, Engine::TouchPhase::Began, centre);
    world.Tick(0.02f);
    Engine::Input::InjectTouch(0, Engine::TouchPhase::Ended, centre);
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(Count("fs_closed"), 1);
    EXPECT_FALSE(overlay->FullScreenVisible());
}

TEST_F(LocalAdsTest, TheOverlayLeavesWithItsNetwork) {
    LocalAds& network = Make({});
    network.Init("key");
    ASSERT_NE(Overlay(), nullptr);
    // `network` dangles from here on. The overlay is looked up again after a tick, because a
    // pointer kept from before could not show that it is gone.
    ads.reset();
    world.Tick(0.02f);
    EXPECT_EQ(Overlay(), nullptr);
}

}  // namespace
