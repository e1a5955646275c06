#pragma once
// The ad-mediation service as the game sees it: initialisation with an app key,
// interstitials, rewarded videos and a bottom banner. Loads and shows are asynchronous;
// their outcome arrives as notifications on the main thread.

#include <functional>
#include <string>

namespace Sdk {

struct AdError {
    int code = 0;
    std::string message;
};

enum class BannerSize { Banner, Smart };
enum class BannerPosition { Top, Bottom };

/// The notifications of the service; unset ones are skipped.
struct AdsCallbacks {
    std::function<void(const AdError&)> onRewardedVideoShowFailed;
    std::function<void()> onRewardedVideoOpened;
    std::function<void()> onRewardedVideoClosed;
    std::function<void()> onRewardedVideoStarted;
    std::function<void()> onRewardedVideoEnded;
    std::function<void(const std::string& placement)> onRewardedVideoRewarded;
    std::function<void(const std::string& placement)> onRewardedVideoClicked;
    std::function<void(bool available)> onRewardedVideoAvailabilityChanged;

    std::function<void()> onInterstitialReady;
    std::function<void(const AdError&)> onInterstitialLoadFailed;
    std::function<void()> onInterstitialOpened;
    std::function<void()> onInterstitialClosed;
    std::function<void()> onInterstitialShowSucceeded;
    std::function<void(const AdError&)> onInterstitialShowFailed;
    std::function<void()> onInterstitialClicked;

    std::function<void()> onBannerLoaded;
    std::function<void(const AdError&)> onBannerLoadFailed;
    std::function<void()> onBannerClicked;
};

class AdsService {
public:
    virtual ~AdsService() = default;

    /// Replaces every earlier subscription.
    virtual void SetCallbacks(AdsCallbacks callbacks) = 0;
    virtual std::string AdvertiserId() const = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void Init(const std::string& appKey) = 0;
    /// A diagnostic of the set-up, written to the log.
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    /// May throw, as a real binding may; callers catch.
    virtual void ShowInterstitial(const std::string& placement = {}) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement = {}) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    /// May throw; callers ignore the failure.
    virtual void DisplayBanner() = 0;
    /// May throw; callers ignore the failure.
    virtual void HideBanner() = 0;
};

}  // namespace Sdk
