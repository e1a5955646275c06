#pragma once
// The game's rules over the ad network: when an interstitial may be shown (capped by time
// and by games played, quiet after a rewarded video, never during play, never for VIP
// players), how interstitials are preloaded and retried, how a rewarded video is requested
// and answered (with an interstitial standing in when allowed), and when the banner shows.
// Every step is reported to analytics. Works only after Init, which the configuration calls
// once the remote values have arrived.

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"
#include "game/services/InterstitialState.h"
#include "game/services/RewardedVideoState.h"

namespace Sdk {
struct AdError;
class AdsService;
}  // namespace Sdk

namespace Tavi {

class Ads : public Singleton<Ads> {
public:
    using RewardedVideoCallback = std::function<void(RewardedVideoState)>;

    static constexpr std::string_view VIDEO_NOT_AVAILABLE_MESSAGE =
        "Video ads are not available. Please try again later";
    static constexpr std::string_view INTERSTITIAL_PLACEMENT_PREFIX = "FS";
    /// Ad events kept for the state dump; older ones are dropped.
    static constexpr std::size_t MAX_RECORDED_EVENTS = 1000;

    ~Ads() override;

    void Init(const std::string& appKey);
    /// `onFinished` runs once: at once when no interstitial goes on screen, else when it is up.
    void ShowInterstitial(std::function<void()> onFinished);
    /// `callback` runs once with the outcome; the reward is the caller's for Watched only.
    void ShowRewardedVideo(const std::string& place, RewardedVideoCallback callback);
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial(bool showImediately);

    bool InterstitialAllowed() const { return interstitialAllowed; }
    void SetInterstitialAllowed(bool allowed) { interstitialAllowed = allowed; }
    bool Initialized() const { return initialized; }
    bool RewardedVideoReady() const;
    bool InterstitialValid() const;
    bool BannerValid() const { return initialized; }
    bool CanShowBanner() const;
    bool CanShowInterstitial() const;

    // Read-only views for tests and the state dump.
    InterstitialState GetInterstitialState() const { return interstitialState; }
    bool InterstitialShown() const { return interstitialShown; }
    bool ShowingInterstitial() const { return showingInterstitial; }
    bool RequestingInterstitial() const { return requestingInterstitial; }
    int InterstitialAttempts() const { return nInterstitialAttempts; }
    bool RewardedVideoPending() const { return static_cast<bool>(rewardedVideoCallback); }
    bool IsBannerReady() const { return isBannerReady; }
    /// A show was asked for and not taken back by a hide: a banner that loads goes up.
    bool BannerWanted() const { return bannerWanted; }
    nlohmann::ordered_json DumpState() const;

    void Reflect(Engine::Reflector& r) override;

    // Authored tuning.
    float interstitialLoadDelayTime = 3.0f;
    int maxInterstitialAttempts = 3;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void Subscribe();
    Engine::Routine LoadInterstitialLater(float seconds);
    void ShowReadyInterstitial(std::function<void()> onFinished);
    void RetryInterstitial();
    void FinishInterstitialRequest();

    void OnInterstitialReady();
    void OnInterstitialLoadFailed(const Sdk::AdError& error);
    void OnInterstitialShowSucceeded();
    void OnInterstitialShowFailed(const Sdk::AdError& error);
    void OnInterstitialClosed();
    void OnInterstitialClicked();

    void OnRewardedVideoOpened();
    void OnRewardedVideoWatched();
    void OnRewardedVideoClosed();
    void OnRewardedVideoShowFailed(const Sdk::AdError& error);
    void FailRewardedVideo();
    void AnswerRewardedVideo(RewardedVideoState state);

    void OnBannerLoaded();
    void OnBannerLoadFailed(const Sdk::AdError& error);
    void OnBannerClicked();

    static Sdk::AdsService& Network();
    static double Now();
    static int PlayCount();
    static bool IsVip();
    static void Report(const std::string& event);
    static void Report(const std::string& event, const std::string& place);
    static void ShowVideoNotAvailableMessage();
    void Record(std::string event,
                nlohmann::ordered_json details = nlohmann::ordered_json::object());

    int nInterstitialAttempts = 0;
    bool interstitialShown = false;
    bool showingInterstitial = false;
    bool requestingInterstitial = false;
    bool interstitialAsRewardedVideo = false;
    double lastInterstitialShowTime = 0.0;
    double lastRewardedVideoShowTime = 0.0;
    int nPlaysUntilLastInterstitial = 0;
    double initTime = 0.0;
    InterstitialState interstitialState = InterstitialState::NotReady;
    bool interstitialAllowed = false;
    RewardedVideoCallback rewardedVideoCallback;
    RewardedVideoState rewardedVideoState = RewardedVideoState::Closed;
    std::string rewardedVideoTriggerPlace;
    bool initialized = false;
    std::function<void()> onIntersitialRequestProcessed;
    bool isBannerReady = false;
    bool bannerWanted = false;

    std::deque<nlohmann::ordered_json> events;
    std::size_t droppedEvents = 0;
    int dumpId = 0;
};

}  // namespace Tavi
