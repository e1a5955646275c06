/*
 * Simulates an ad network on a private clock, now_. Requests change the state of the interstitial,
 * rewarded or banner unit, or of the full-screen view, and queue the matching notification in
 * pending_. Advance moves the clock, rewards or closes the view, then runs what has come due. Init
 * must precede interstitial and banner loads; it also starts the rewarded-video loading, which
 * renews itself from then on. Random outcomes come from one seeded generator, so the same seed,
 * settings, calls and ticks give the same results.
 */
#include "sdk/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "sdk/Services.h"
#include "sdk/TestAdOverlay.h"

namespace Sdk {
namespace {

constexpr int ERROR_NO_FILL = 509;
constexpr int ERROR_NOT_INITIALISED = 510;
constexpr int ERROR_SHOW_FAILED = 520;

struct Range {
    double min;
    double max;
};
constexpr Range RATE{0.0, 1.0};
constexpr Range DELAY{0.0, 60.0};
constexpr Range DURATION{0.5, 120.0};

bool InRange(double value, Range range) {
    return std::isfinite(value) && value >= range.min && value <= range.max;
}

// Used for constructor values, which are pulled into range; remote and command-line values go
// through InRange and are refused instead. A load delay of 70 becomes 60 here but is ignored
// there. NaN and both infinities become range.min.
double Clamped(double value, Range range) {
    return std::isfinite(value) ? std::clamp(value, range.min, range.max) : range.min;
}

// Lays 128 random bits out as 8-4-4-4-12 hex digits: a supplies 32, 16 and 16 bits, b supplies 16
// and 48. The 36 characters and the terminator fit the buffer. Drawing in separate statements
// fixes the order, and so the id that a seed gives.
std::string AdvertiserIdFrom(std::mt19937_64& random) {
    const std::uint64_t a = random();
    const std::uint64_t b = random();
    char text[40];
    std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xffff),
                  static_cast<unsigned>(b >> 48),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

struct LaunchOptions {
    LocalAds::Overrides overrides;
    std::uint64_t seed = 1;
};

// One value for the whole process. Networks read it at Init, so options set between construction
// and Init still count.
LaunchOptions& Launch() {
    static LaunchOptions launch;
    return launch;
}

template <class... Args, class... Given>
void Call(const std::function<void(Args...)>& callback, Given&&... args) {
    // A copy: the callback may subscribe afresh while it runs.
    const std::function<void(Args...)> copy = callback;
    if (copy)
        copy(std::forward<Given>(args)...);
}

}  // namespace

void LocalAds::SetLaunchOptions(Overrides overrides, std::uint64_t seed) {
    Launch() = {overrides, seed};
}

LocalAds::LocalAds() : LocalAds(Settings{}, Overrides{}) {
    // Makes Init replace the empty overrides and the default seed with the launch options.
    useCommandLine_ = true;
}

LocalAds::LocalAds(Settings settings, Overrides overrides)
    : settings_(settings),
      overrides_(overrides),
      random_(settings.seed),
      self_(std::make_shared<LocalAds*>(this)) {
    settings_.loadDelaySeconds = Clamped(settings_.loadDelaySeconds, DELAY);
    settings_.fillRate = Clamped(settings_.fillRate, RATE);
    settings_.showFailureRate = Clamped(settings_.showFailureRate, RATE);
    // A negative rate is the marker for following fillRate; clamping it would turn it into 0,
    // which never fills. NaN fails this comparison too and is treated as the marker by
    // RewardedFillRate.
    if (settings_.rewardedFillRate >= 0.0)
        settings_.rewardedFillRate = Clamped(settings_.rewardedFillRate, RATE);
    settings_.rewardedSeconds = Clamped(settings_.rewardedSeconds, DURATION);
    settings_.autoCloseSeconds = Clamped(settings_.autoCloseSeconds, {0.0, 600.0});
    advertiserId_ = AdvertiserIdFrom(random_);
}

LocalAds::~LocalAds() {
    // The handle given to the overlay expires before the overlay's scene object is destroyed. The
    // check below covers a network that has no overlay.
    self_.reset();
    if (TestAdOverlay* overlay = overlay_.Get())
        overlay->GetSceneObject().GetWorld().Destroy(&overlay->GetSceneObject());
}

// ---------------------------------------------------------------- set-up

void LocalAds::Init(const std::string& appKey) {
    // A second call changes nothing, not even the app key.
    if (initialized_)
        return;
    if (appKey.empty())
        Engine::Log::Warning("test ads: initialised without an app key");
    appKey_ = appKey;
    if (useCommandLine_) {
        const LaunchOptions& launch = Launch();
        overrides_ = launch.overrides;
        // advertiserId_ was drawn in the constructor and stays as it is; this seed governs the
        // fill and failure draws that follow.
        random_.seed(launch.seed);
    }
    ApplyRemoteSettings();
    ApplyOverrides();
    AttachOverlay();
    initialized_ = true;
    LoadRewardedVideo(settings_.loadDelaySeconds);
}

void LocalAds::ApplyRemoteSettings() {
    const RemoteConfigService& remote = *Services::Get().remoteConfig;
    // A refused value leaves the field as it was. RATE starts at 0, so a remote rewarded fill rate
    // of -1 is refused with a warning and cannot restore the marker for following fillRate.
    const auto read = [&remote](const char* key, double& field, Range range) {
        const ConfigValue value = remote.GetValue(key);
        if (value.is_null())
            return;  // not configured
        if (value.is_number() && InRange(value.get<double>(), range)) {
            field = value.get<double>();
            return;
        }
        Engine::Log::Warning(std::string("test ads: remote value '") + key +
                             "' is malformed; keeping " + std::to_string(field));
    };
    read(KEY_LOAD_DELAY, settings_.loadDelaySeconds, DELAY);
    read(KEY_FILL_RATE, settings_.fillRate, RATE);
    read(KEY_REWARDED_FILL_RATE, settings_.rewardedFillRate, RATE);
    read(KEY_SHOW_FAILURE_RATE, settings_.showFailureRate, RATE);
    read(KEY_REWARDED_SECONDS, settings_.rewardedSeconds, DURATION);
}

void LocalAds::ApplyOverrides() {
    const auto apply = [](const std::optional<double>& given, double& field, Range range,
                          const char* name) {
        if (!given)
            return;
        if (InRange(*given, range)) {
            field = *given;
            return;
        }
        Engine::Log::Warning(std::string("test ads: ") + name + " out of range; keeping " +
                             std::to_string(field));
    };
    apply(overrides_.loadDelaySeconds, settings_.loadDelaySeconds, DELAY, "load delay");
    apply(overrides_.fillRate, settings_.fillRate, RATE, "fill rate");
    apply(overrides_.showFailureRate, settings_.showFailureRate, RATE, "show failure rate");
    apply(overrides_.autoCloseSeconds, settings_.autoCloseSeconds, {0.0, 600.0}, "auto close");
}

void LocalAds::AttachOverlay() {
    // Without a world no overlay is made, and the clock then moves only if something else calls
    // Advance.
    if (overlay_ || !Engine::World::CurrentOrNull())
        return;
    overlay_ = TestAdOverlay::Create(self_);
}

void LocalAds::ValidateIntegration() {
    Engine::Log::Info("test ads: integration valid; app key '" + appKey_ + "', fill rate " +
                      std::to_string(settings_.fillRate) + ", load delay " +
                      std::to_string(settings_.loadDelaySeconds) + " s");
}

// ---------------------------------------------------------------- timing

void LocalAds::After(double seconds, std::function<void()> task) {
    // Due times are absolute: a delay of 1 requested at now_ 3 runs in the first Advance that
    // reaches 4. Tasks may capture this because pending_ belongs to the network. They read
    // callbacks_ when they run, so a notification goes to whoever is subscribed at delivery.
    pending_.push_back({now_ + std::max(0.0, seconds), std::move(task)});
}

bool LocalAds::Chance(double rate) {
    // The certain cases draw no number, so a rate of 0 or 1 does not shift the random sequence
    // seen by the other rates.
    if (rate <= 0.0)
        return false;
    if (rate >= 1.0)
        return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate;
}

double LocalAds::RewardedFillRate() const {
    return settings_.rewardedFillRate >= 0.0 ? settings_.rewardedFillRate : settings_.fillRate;
}

void LocalAds::Advance(double seconds) {
    // While paused the clock stands still, so queued notifications, loads and the video countdown
    // all wait.
    if (paused_)
        return;
    seconds = std::max(0.0, seconds);
    now_ += seconds;
    if (view_ != View::None) {
        viewSeconds_ += seconds;
        // The reward is checked before the automatic close. When one long frame passes both
        // limits, the ended and rewarded notifications are queued ahead of the closed one. An
        // automatic close set shorter than the video ends it without a reward.
        if (view_ == View::RewardedVideo && !rewardEarned_ &&
            viewSeconds_ >= settings_.rewardedSeconds)
            FinishRewardedCountdown();
        if (settings_.autoCloseSeconds > 0.0 && viewSeconds_ >= settings_.autoCloseSeconds)
            CloseAd();
    }
    RunDueTasks();
}

void LocalAds::RunDueTasks() {
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_)
        (p.at <= now_ ? due : later).push_back(std::move(p));
    // pending_ is replaced before any task runs, so tasks that schedule more append to the new
    // list and not to the one being iterated.
    pending_ = std::move(later);
    // Stability matters for equal times: notifications queued in the same frame share one due time
    // and must keep the order in which they were queued.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.at < b.at; });
    // Tasks may schedule more; those wait for the next frame.
    for (Pending& p : due)
        p.task();
}

void LocalAds::CheckBinding(const char* call) const {
    // Callers run this first, so a throw leaves the ad state untouched.
    if (bindingBroken_)
        throw std::runtime_error(std::string("test ads binding unavailable: ") + call);
}

// ---------------------------------------------------------------- interstitials

void LocalAds::LoadInterstitial() {
    if (!initialized_) {
        Soon([this] {
            Call(callbacks_.onInterstitialLoadFailed,
                 AdError{ERROR_NOT_INITIALISED, "not initialised"});
        });
        return;
    }
    if (interstitial_ == Unit::Loading || interstitial_ == Unit::Showing)
        return;
    // A loaded ad is kept and simply announced again, while a request during loading or showing is
    // ignored without a notification.
    if (interstitial_ == Unit::Ready) {
        Soon([this] { Call(callbacks_.onInterstitialReady); });
        return;
    }
    interstitial_ = Unit::Loading;
    After(settings_.loadDelaySeconds, [this] {
        if (interstitial_ != Unit::Loading)
            return;
        if (Chance(settings_.fillRate)) {
            interstitial_ = Unit::Ready;
            Call(callbacks_.onInterstitialReady);
        } else {
            interstitial_ = Unit::Empty;
            Call(callbacks_.onInterstitialLoadFailed, AdError{ERROR_NO_FILL, "no fill"});
        }
    });
}

void LocalAds::ShowInterstitial(const std::string& placement) {
    CheckBinding("ShowInterstitial");
    // Failures are reported through the queue, so the caller gets no callback from inside its own
    // show call.
    const auto fail = [this](const char* why) {
        Soon([this, why] {
            Call(callbacks_.onInterstitialShowFailed, AdError{ERROR_SHOW_FAILED, why});
        });
    };
    if (view_ != View::None)
        return fail("another ad is on screen");
    if (interstitial_ != Unit::Ready)
        return fail("no interstitial loaded");
    if (Chance(settings_.showFailureRate)) {
        // A failed show uses up the loaded ad. Nothing reloads it; the game has to call
        // LoadInterstitial again.
        interstitial_ = Unit::Empty;
        return fail("test show failure");
    }
    // The state changes now and the notifications follow later, so IsInterstitialReady is already
    // false when this call returns.
    interstitial_ = Unit::Showing;
    OpenView(View::Interstitial, placement);
    Soon([this] {
        Call(callbacks_.onInterstitialOpened);
        Call(callbacks_.onInterstitialShowSucceeded);
    });
}

// ---------------------------------------------------------------- rewarded videos

void LocalAds::LoadRewardedVideo(double delay) {
    // Replaces whatever state the unit had, so a video that was ready stops being available at
    // once.
    rewarded_ = Unit::Loading;
    After(delay, [this] {
        if (rewarded_ != Unit::Loading)
            return;
        if (Chance(RewardedFillRate())) {
            rewarded_ = Unit::Ready;
            Call(callbacks_.onRewardedVideoAvailabilityChanged, true);
            return;
        }
        rewarded_ = Unit::Empty;
        // Without a fill there is no notification, just another attempt. With a load delay of 1
        // and a retry wait of 10, a miss at second 1 starts a new load at 11, which is decided at
        // 12.
        After(settings_.rewardedRetrySeconds, [this] {
            if (rewarded_ == Unit::Empty)
                LoadRewardedVideo(settings_.loadDelaySeconds);
        });
    });
}

void LocalAds::ShowRewardedVideo(const std::string& placement) {
    CheckBinding("ShowRewardedVideo");
    const auto fail = [this](const char* why) {
        Soon([this, why] {
            Call(callbacks_.onRewardedVideoShowFailed, AdError{ERROR_SHOW_FAILED, why});
        });
    };
    if (view_ != View::None)
        return fail("another ad is on screen");
    if (rewarded_ != Unit::Ready)
        return fail("no rewarded video available");
    if (Chance(settings_.showFailureRate)) {
        fail("test show failure");
        Soon([this] { Call(callbacks_.onRewardedVideoAvailabilityChanged, false); });
        // Unlike an interstitial, a rewarded video is replaced without a request from the game.
        LoadRewardedVideo(settings_.loadDelaySeconds);
        return;
    }
    rewarded_ = Unit::Showing;
    OpenView(View::RewardedVideo, placement);
    Soon([this] {
        Call(callbacks_.onRewardedVideoOpened);
        Call(callbacks_.onRewardedVideoStarted);
        Call(callbacks_.onRewardedVideoAvailabilityChanged, false);
    });
}

void LocalAds::FinishRewardedCountdown() {
    // Set at once so that the next Advance does not grant the reward twice; OpenView clears it for
    // the next video.
    rewardEarned_ = true;
    // The placement is copied because another ad may overwrite placement_ before the task runs.
    Soon([this, placement = placement_] {
        Call(callbacks_.onRewardedVideoEnded);
        Call(callbacks_.onRewardedVideoRewarded, placement);
    });
}

double LocalAds::RewardedSecondsLeft() const {
    if (view_ != View::RewardedVideo)
        return 0.0;
    return std::max(0.0, settings_.rewardedSeconds - viewSeconds_);
}

// ---------------------------------------------------------------- the full-screen view

void LocalAds::OpenView(View view, const std::string& placement) {
    view_ = view;
    placement_ = placement;
    viewSeconds_ = 0.0;
    rewardEarned_ = false;
}

void LocalAds::CloseView() {
    view_ = View::None;
    viewSeconds_ = 0.0;
}

bool LocalAds::CloseButtonVisible() const {
    switch (view_) {
        case View::Interstitial:
            return true;
        case View::RewardedVideo:
            // With the default settings the button appears after 2 seconds and the reward comes at
            // 5, so a close in between earns nothing. An earned reward shows the button even if
            // its own delay is longer.
            return rewardEarned_ || viewSeconds_ >= settings_.rewardedCloseAfterSeconds;
        case View::None:
            break;
    }
    return false;
}

void LocalAds::CloseAd() {
    // The second condition lets Advance close an ad whose button is not visible yet. With no ad on
    // screen viewSeconds_ is 0, so both conditions fail and the call does nothing.
    if (!CloseButtonVisible() &&
        !(settings_.autoCloseSeconds > 0.0 && viewSeconds_ >= settings_.autoCloseSeconds))
        return;
    // Remembered because CloseView resets view_, which frees the screen before the closed
    // notification is delivered.
    const View closed = view_;
    CloseView();
    if (closed == View::Interstitial) {
        interstitial_ = Unit::Empty;
        Soon([this] { Call(callbacks_.onInterstitialClosed); });
    } else if (closed == View::RewardedVideo) {
        Soon([this] { Call(callbacks_.onRewardedVideoClosed); });
        LoadRewardedVideo(settings_.loadDelaySeconds);
    }
}

void LocalAds::ClickAd() {
    if (view_ == View::Interstitial)
        Soon([this] { Call(callbacks_.onInterstitialClicked); });
    else if (view_ == View::RewardedVideo)
        Soon(
            [this, placement = placement_] { Call(callbacks_.onRewardedVideoClicked, placement); });
}

// ---------------------------------------------------------------- banner

void LocalAds::LoadBanner(BannerSize, BannerPosition) {
    // Size and position have no effect on loading. Once loaded, the banner stays ready, so later
    // requests just repeat the notification; after a miss the game must ask again.
    if (!initialized_) {
        Soon([this] {
            Call(callbacks_.onBannerLoadFailed, AdError{ERROR_NOT_INITIALISED, "not initialised"});
        });
        return;
    }
    if (banner_ == Unit::Loading)
        return;
    if (banner_ == Unit::Ready) {
        Soon([this] { Call(callbacks_.onBannerLoaded); });
        return;
    }
    banner_ = Unit::Loading;
    After(settings_.loadDelaySeconds, [this] {
        if (banner_ != Unit::Loading)
            return;
        if (Chance(settings_.fillRate)) {
            banner_ = Unit::Ready;
            Call(callbacks_.onBannerLoaded);
        } else {
            banner_ = Unit::Empty;
            Call(callbacks_.onBannerLoadFailed, AdError{ERROR_NO_FILL, "no fill"});
        }
    });
}

void LocalAds::DisplayBanner() {
    CheckBinding("DisplayBanner");
    // A request made before the banner has loaded is not remembered; it has to be repeated after
    // onBannerLoaded.
    if (banner_ == Unit::Ready)
        bannerVisible_ = true;
}

void LocalAds::HideBanner() {
    CheckBinding("HideBanner");
    // Only visibility changes. The banner stays loaded and can be displayed again without another
    // load.
    bannerVisible_ = false;
}

void LocalAds::ClickBanner() {
    if (bannerVisible_)
        Soon([this] { Call(callbacks_.onBannerClicked); });
}

}  // namespace Sdk
