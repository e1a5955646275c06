#pragma once
// A local test ad network: loads finish after a short delay and fill by a configurable
// rate, shows can fail by another, and the ads themselves are full-screen test pictures
// (an interstitial with a close button, a rewarded video with a countdown whose close
// button comes before the end) and a bottom banner, drawn by a TestAdOverlay in the world.
// Every notification is delivered from the overlay's frame update, on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "sdk/AdsService.h"

namespace Sdk {

class TestAdOverlay;

class LocalAds : public AdsService {
public:
    struct Settings {
        double loadDelaySeconds = 1.0;
        /// Share of loads that bring an ad, 0..1.
        double fillRate = 1.0;
        /// The same for rewarded videos; negative: as fillRate.
        double rewardedFillRate = -1.0;
        /// Share of shows that fail, 0..1.
        double showFailureRate = 0.0;
        double rewardedSeconds = 5.0;
        /// When the rewarded video's close button appears; before the end, so a player can
        /// leave without the reward.
        double rewardedCloseAfterSeconds = 2.0;
        /// A full-screen ad closes itself after this long (unattended runs); 0: never.
        double autoCloseSeconds = 0.0;
        /// Wait before a failed rewarded-video load is tried again.
        double rewardedRetrySeconds = 10.0;
        std::uint64_t seed = 1;
    };
    /// Values from the command line; they win over the remote configuration.
    struct Overrides {
        std::optional<double> loadDelaySeconds = std::nullopt;
        std::optional<double> fillRate = std::nullopt;
        std::optional<double> showFailureRate = std::nullopt;
        std::optional<double> autoCloseSeconds = std::nullopt;
    };
    enum class View { None, Interstitial, RewardedVideo };

    // Remote-configuration keys the test network reads at Init.
    static constexpr const char* KEY_LOAD_DELAY = "test_ads_load_delay";
    static constexpr const char* KEY_FILL_RATE = "test_ads_fill_rate";
    static constexpr const char* KEY_REWARDED_FILL_RATE = "test_ads_rewarded_fill_rate";
    static constexpr const char* KEY_SHOW_FAILURE_RATE = "test_ads_show_failure_rate";
    static constexpr const char* KEY_REWARDED_SECONDS = "test_ads_rewarded_seconds";

    /// Overrides and seed from the command line the game runs with (SetLaunchOptions), read
    /// at Init.
    LocalAds();
    LocalAds(Settings settings, Overrides overrides);
    ~LocalAds() override;
    /// What the game's command line asks of networks made with the default constructor.
    static void SetLaunchOptions(Overrides overrides, std::uint64_t seed);
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    void SetCallbacks(AdsCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    std::string AdvertiserId() const override { return advertiserId_; }
    void SetUserId(const std::string& id) override { userId_ = id; }
    /// Reads the remote settings, then the overrides, and puts the overlay into the current world.
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_ == Unit::Ready; }
    void ShowInterstitial(const std::string& placement = {}) override;

    bool IsRewardedVideoAvailable() const override { return rewarded_ == Unit::Ready; }
    void ShowRewardedVideo(const std::string& placement = {}) override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    // What a player does with the test ads (the overlay's buttons call these).
    void CloseAd();
    void ClickAd();
    void ClickBanner();

    // State, for tests and the overlay.
    bool Initialized() const { return initialized_; }
    const std::string& AppKey() const { return appKey_; }
    const std::string& UserId() const { return userId_; }
    bool Paused() const { return paused_; }
    const Settings& ActiveSettings() const { return settings_; }
    View Showing() const { return view_; }
    const std::string& ShowingPlacement() const { return placement_; }
    /// Seconds left of the rewarded video's countdown (0 once it has ended).
    double RewardedSecondsLeft() const;
    bool CloseButtonVisible() const;
    bool BannerLoaded() const { return banner_ == Unit::Ready; }
    bool BannerVisible() const { return bannerVisible_; }
    /// Show, display and hide calls throw, as a broken binding would.
    void SetBindingBroken(bool broken) { bindingBroken_ = broken; }
    /// Moves the network on by `seconds` of real time (the overlay calls it every frame).
    void Advance(double seconds);

private:
    enum class Unit { Empty, Loading, Ready, Showing };
    struct Pending {
        double at;
        std::function<void()> task;
    };

    void ApplyRemoteSettings();
    void ApplyOverrides();
    void AttachOverlay();
    void After(double seconds, std::function<void()> task);
    void Soon(std::function<void()> task) { After(0.0, std::move(task)); }
    bool Chance(double rate);
    double RewardedFillRate() const;
    void LoadRewardedVideo(double delay);
    void OpenView(View view, const std::string& placement);
    void CloseView();
    void FinishRewardedCountdown();
    void RunDueTasks();
    void CheckBinding(const char* call) const;

    Settings settings_;
    Overrides overrides_;
    bool useCommandLine_ = false;
    AdsCallbacks callbacks_;
    std::mt19937_64 random_;
    std::string advertiserId_;
    std::string userId_;
    std::string appKey_;
    bool initialized_ = false;
    bool paused_ = false;
    bool bindingBroken_ = false;

    Unit interstitial_ = Unit::Empty;
    Unit rewarded_ = Unit::Empty;
    Unit banner_ = Unit::Empty;
    bool bannerVisible_ = false;
    View view_ = View::None;
    std::string placement_;
    double viewSeconds_ = 0.0;
    bool rewardEarned_ = false;

    double now_ = 0.0;
    std::vector<Pending> pending_;
    /// The overlay ticks the network through this; it expires with the network.
    std::shared_ptr<LocalAds*> self_;
    Engine::Ref<TestAdOverlay> overlay_;
};

}  // namespace Sdk
