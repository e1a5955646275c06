/*
 * Runs interstitials, rewarded videos and the banner as small state machines that requests start
 * and network callbacks move on. Init has to come first: it subscribes the callbacks, starts the
 * network and arranges the first preload. A request either answers its caller at once or stores
 * the caller's function until a callback or a failed show releases it. Interstitials and rewarded
 * videos meet in interstitialAsRewardedVideo, which makes the interstitial callbacks settle a
 * rewarded request instead. Record keeps a bounded local trail for the state dump, while Report
 * sends events to Analytics.
 */
#include "game/services/Ads.h"

#include <charconv>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflector.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/platform/ToastService.h"
#include "game/framework/PlayerPort.h"
#include "game/framework/SceneManager.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"
#include "sdk/Services.h"

namespace Tavi {
namespace {

constexpr float LOADING_SHIELD_OPACITY = 0.7f;

// Writes the shortest text that reads back as the same float, whatever the locale, so 60.0f gives
// "60" and 0.5f gives "0.5". to_chars adds no terminating zero, so the string's end comes from
// result.ptr.
std::string NumberText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// NotReady leaves the switch and shares the final return, which also covers a value outside the
// enum.
const char* StateName(InterstitialState state) {
    switch (state) {
        case InterstitialState::Available:
            return "Available";
        case InterstitialState::LoadFailed:
            return "LoadFailed";
        case InterstitialState::NotReady:
            break;
    }
    return "NotReady";
}

const char* ResultName(RewardedVideoState state) {
    switch (state) {
        case RewardedVideoState::NotReady:
            return "NotReady";
        case RewardedVideoState::Failed:
            return "Failed";
        case RewardedVideoState::Watched:
            return "Watched";
        case RewardedVideoState::Closed:
            break;
    }
    return "Closed";
}

// The remote-backed values the rules read; the built-in defaults once the configuration
// is gone (the game is quitting).
struct AdTuning {
    // Seconds, as are the two capping times below; they are compared with differences of Now().
    float interstitialCappingTime = 60.0f;
    float firstInterstitialCappingTime = 30.0f;
    float interstitialRewardedVideoCappingTime = 20.0f;
    bool interstitialAsRewardedVideo = false;
    // Games played since the last interstitial that lift the time cap, whichever of the two caps
    // applies.
    int gamesForInterstitial = 10;
    bool bannerEnabled = false;
};

// The braces fill AdTuning by position, so the getters must stay in the order of its fields.
// Swapping two of the float getters would still compile and quietly exchange two caps.
AdTuning Tuning() {
    const Config* config = Config::Instance();
    if (!config)
        return {};
    return {config->InterstitialCappingTime(),
            config->FirstInterstitialCappingTime(),
            config->InterstitialRewardedVideoCappingTime(),
            config->InterstitialAsRewadedVideo(),
            config->GamesForInterstitial(),
            config->BannerEnabled()};
}

// Wraps a member function as a network callback. The Ref is tested at each call, so a notification
// that comes after the Ads object is gone does nothing. Args is deduced from the method, so a
// reference parameter such as the AdError stays a reference.
template <class... Args>
auto Forward(Engine::Ref<Ads> ads, void (Ads::*method)(Args...)) {
    return [ads, method](Args... args) {
        if (Ads* target = ads.Get())
            (target->*method)(args...);
    };
}

}  // namespace

Ads::~Ads() {
    // Zero means Awake never registered a dump, so there is nothing to remove.
    if (dumpId != 0)
        Engine::StateDump::Remove(dumpId);
}

void Ads::Reflect(Engine::Reflector& r) {
    r.Field("interstitialLoadDelayTime", interstitialLoadDelayTime);
    r.Field("maxInterstitialAttempts", maxInterstitialAttempts);
}

// The dump callback holds a Ref instead of a bare this and answers with an empty object once the
// Ref no longer resolves.
void Ads::Awake() {
    Engine::Ref<Ads> self = this;
    dumpId = Engine::StateDump::Register(
        "ads", [self] { return self ? self->DumpState() : nlohmann::ordered_json::object(); });
}

void Ads::OnApplicationPause(bool paused) {
    Network().OnApplicationPause(paused);
}

// ---------------------------------------------------------------- helpers

Sdk::AdsService& Ads::Network() {
    return *Sdk::Services::Get().ads;
}

double Ads::Now() {
    return Engine::Time::RealtimeSinceStartup();
}

int Ads::PlayCount() {
    return PlayerPort::Current().PlayCount();
}

bool Ads::IsVip() {
    return PlayerPort::Current().VIP();
}

void Ads::Report(const std::string& event) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent(event);
}

void Ads::Report(const std::string& event, const std::string& place) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent(event, "place", place);
}

void Ads::ShowVideoNotAvailableMessage() {
    Engine::ToastService::Current().Show(std::string(VIDEO_NOT_AVAILABLE_MESSAGE),
                                         Engine::ToastLength::Short);
}

// Appends one entry with the time and event name first, then the details. A detail keyed "time" or
// "event" would overwrite the standard value. The entry that makes the list 1001 long pushes out
// the oldest one, and droppedEvents counts how many went that way.
void Ads::Record(std::string event, nlohmann::ordered_json details) {
    nlohmann::ordered_json entry{{"time", Now()}, {"event", std::move(event)}};
    for (auto& [key, value] : details.items())
        entry[key] = value;
    events.push_back(std::move(entry));
    if (events.size() > MAX_RECORDED_EVENTS) {
        events.pop_front();
        ++droppedEvents;
    }
}

// Events are listed oldest first; droppedEvents tells how many came before the first one listed.
nlohmann::ordered_json Ads::DumpState() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : events)
        list.push_back(e);
    return {{"initialized", initialized},
            {"interstitialState", StateName(interstitialState)},
            {"interstitialAllowed", interstitialAllowed},
            {"interstitialShown", interstitialShown},
            {"showingInterstitial", showingInterstitial},
            {"requestingInterstitial", requestingInterstitial},
            {"rewardedVideoPending", RewardedVideoPending()},
            {"bannerReady", isBannerReady},
            {"bannerWanted", bannerWanted},
            {"droppedEvents", droppedEvents},
            {"events", std::move(list)}};
}

// ---------------------------------------------------------------- start

void Ads::Init(const std::string& appKey) {
    // A second call is ignored, so the callbacks are subscribed and the network started only once.
    if (initialized)
        return;
    // The callbacks go in before the network starts, so a notification sent during its start
    // already finds its handler.
    Subscribe();
    Sdk::AdsService& network = Network();
    network.SetUserId(network.AdvertiserId());
    network.Init(appKey);
    Record("init", {{"appKey", appKey}});
    // A positive delay puts the first preload off through a coroutine; zero or less loads at once.
    if (interstitialLoadDelayTime > 0.0f)
        StartRoutine(LoadInterstitialLater(interstitialLoadDelayTime));
    else
        LoadInterstitial(false);
    initialized = true;
    network.ValidateIntegration();
    // The baselines for both interstitial caps. With no interstitial shown yet, games and seconds
    // are counted from this moment, so ads do not start on the strength of games played in earlier
    // sessions.
    nPlaysUntilLastInterstitial = PlayCount();
    lastInterstitialShowTime = initTime = Now();
}

void Ads::Subscribe() {
    const Engine::Ref<Ads> self = this;
    Sdk::AdsCallbacks on;
    on.onInterstitialReady = Forward(self, &Ads::OnInterstitialReady);
    on.onInterstitialLoadFailed = Forward(self, &Ads::OnInterstitialLoadFailed);
    on.onInterstitialShowSucceeded = Forward(self, &Ads::OnInterstitialShowSucceeded);
    on.onInterstitialShowFailed = Forward(self, &Ads::OnInterstitialShowFailed);
    on.onInterstitialClosed = Forward(self, &Ads::OnInterstitialClosed);
    on.onInterstitialClicked = Forward(self, &Ads::OnInterstitialClicked);
    on.onInterstitialOpened = [] {};
    on.onRewardedVideoOpened = Forward(self, &Ads::OnRewardedVideoOpened);
    // The ended and the rewarded notification both only mark the video as watched, so either one
    // is enough and getting both does no harm. The answer to the caller waits for the close.
    on.onRewardedVideoEnded = Forward(self, &Ads::OnRewardedVideoWatched);
    // Written out by hand because the network passes a string that OnRewardedVideoWatched does not
    // take, so Forward does not fit.
    on.onRewardedVideoRewarded = [self](const std::string&) {
        if (self)
            self->OnRewardedVideoWatched();
    };
    on.onRewardedVideoClosed = Forward(self, &Ads::OnRewardedVideoClosed);
    on.onRewardedVideoShowFailed = Forward(self, &Ads::OnRewardedVideoShowFailed);
    on.onRewardedVideoStarted = [] {};
    on.onRewardedVideoClicked = [](const std::string&) {};
    on.onRewardedVideoAvailabilityChanged = [](bool) {};
    on.onBannerLoaded = Forward(self, &Ads::OnBannerLoaded);
    on.onBannerLoadFailed = Forward(self, &Ads::OnBannerLoadFailed);
    on.onBannerClicked = Forward(self, &Ads::OnBannerClicked);
    Network().SetCallbacks(std::move(on));
}

Engine::Routine Ads::LoadInterstitialLater(float seconds) {
    co_await Engine::WaitSeconds{seconds};
    LoadInterstitial(false);
}

// ---------------------------------------------------------------- interstitials

void Ads::LoadInterstitial(bool showImediately) {
    // Set, this asks OnInterstitialReady to show the ad as soon as it has loaded. It does not mean
    // that an ad is on screen.
    showingInterstitial = showImediately;
    interstitialState = InterstitialState::NotReady;
    nInterstitialAttempts = 0;
    // Stays set through the retries and is cleared when an ad is ready or the attempts run out.
    // Until then CanShowInterstitial refuses.
    requestingInterstitial = true;
    Record("interstitial_load");
    Network().LoadInterstitial();
}

bool Ads::InterstitialValid() const {
    return initialized && !showingInterstitial && !requestingInterstitial;
}

// The checks run from hard refusals to caps: VIP, start-up and a running load first, then the
// quiet time after a rewarded video, then the games count, and the elapsed time last.
bool Ads::CanShowInterstitial() const {
    if (IsVip() || !initialized || showingInterstitial || requestingInterstitial)
        return false;
    const AdTuning config = Tuning();
    const double now = Now();
    // Comes before the games count, so even a player who has played enough games waits this out.
    // With the default of 20, a rewarded video closed at 100 s blocks interstitials until 120 s.
    if (now - lastRewardedVideoShowTime < config.interstitialRewardedVideoCappingTime)
        return false;
    // Enough games allow an ad without looking at the time cap. With the default of 10 and a
    // baseline of 12 games, the ad is allowed from game 22 on.
    if (Engine::Mathf::AddSaturated(PlayCount(), -nPlaysUntilLastInterstitial) >=
        config.gamesForInterstitial)
        return true;
    // The first interstitial has its own cap, counted from Init. With the defaults, Init at 5 s
    // allows the first one at 35 s; if it is shown at 40 s, the next is due at 100 s.
    const float capping =
        interstitialShown ? config.interstitialCappingTime : config.firstInterstitialCappingTime;
    return now - lastInterstitialShowTime >= capping;
}

// When the ad is refused or not loaded, the function falls through to the end and runs onFinished
// at once, so the game never waits for a load. An allowed request without a ready ad also reports
// why and starts a new load for a later request.
void Ads::ShowInterstitial(std::function<void()> onFinished) {
    const bool allowed = CanShowInterstitial();
    Record("interstitial_request", {{"allowed", allowed}});
    if (allowed) {
        Report("ad_fs_requested");
        if (Network().IsInterstitialReady()) {
            showingInterstitial = false;
            ShowReadyInterstitial(std::move(onFinished));
            return;
        }
        switch (interstitialState) {
            case InterstitialState::Available:
                Report("ad_fs_ready");
                break;
            case InterstitialState::LoadFailed:
                Report("ad_fs_load_failed");
                break;
            case InterstitialState::NotReady:
                Report("ad_fs_not_ready");
                break;
        }
        LoadInterstitial(false);
    }
    if (onFinished)
        onFinished();
}

void Ads::ShowReadyInterstitial(std::function<void()> onFinished) {
    // Tested here as well as the caps because OnInterstitialReady also arrives here, without
    // passing through CanShowInterstitial. The loaded ad is not used up, and the caller goes on at
    // once.
    if (!interstitialAllowed) {
        Record("interstitial_held", {{"reason", "play in progress"}});
        if (onFinished)
            onFinished();
        return;
    }
    // Stored before the network is asked to show, so a notification that arrives during that call
    // finds the continuation.
    onIntersitialRequestProcessed = std::move(onFinished);
    showingInterstitial = false;
    // The cap is part of the placement name: the default of 60 gives "FS60".
    const std::string placement =
        std::string(INTERSTITIAL_PLACEMENT_PREFIX) + NumberText(Tuning().interstitialCappingTime);
    Record("interstitial_show", {{"placement", placement}});
    try {
        Network().ShowInterstitial(placement);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("ads: interstitial show failed: ") + e.what());
        Record("interstitial_show_error", {{"error", e.what()}});
        // Called once: a later notification must not run the continuation again.
        FinishInterstitialRequest();
    }
}

void Ads::FinishInterstitialRequest() {
    // Moved out and cleared before it runs, so a continuation that requests another interstitial
    // can store its own without having it wiped. The explicit nullptr is needed because a
    // moved-from std::function is not guaranteed to be empty.
    std::function<void()> continuation = std::move(onIntersitialRequestProcessed);
    onIntersitialRequestProcessed = nullptr;
    if (continuation)
        continuation();
}

// Handles both load and show failures. An interstitial standing in for a rewarded video is not
// retried: its caller gets Failed at once.
void Ads::RetryInterstitial() {
    if (interstitialAsRewardedVideo) {
        FailRewardedVideo();
        interstitialAsRewardedVideo = false;
        Report("fs_as_rw_failed");
        return;
    }
    ++nInterstitialAttempts;
    // With the default of 3, the first and second failures load again and the third gives up.
    if (nInterstitialAttempts < maxInterstitialAttempts) {
        Record("interstitial_retry", {{"failures", nInterstitialAttempts}});
        // Calls the network directly, since this class's LoadInterstitial would reset the attempt
        // counter and the retries would never end.
        Network().LoadInterstitial();
        return;
    }
    Record("interstitial_given_up", {{"failures", nInterstitialAttempts}});
    showingInterstitial = false;
    // Releases CanShowInterstitial again. The next allowed ShowInterstitial then finds LoadFailed,
    // reports it and begins a new series.
    requestingInterstitial = false;
}

void Ads::OnInterstitialReady() {
    Record("interstitial_ready");
    requestingInterstitial = false;
    interstitialState = InterstitialState::Available;
    if (showingInterstitial) {
        // Taken out first because ShowReadyInterstitial stores its argument in this same member.
        std::function<void()> continuation = std::move(onIntersitialRequestProcessed);
        onIntersitialRequestProcessed = nullptr;
        ShowReadyInterstitial(std::move(continuation));
    }
}

void Ads::OnInterstitialLoadFailed(const Sdk::AdError& error) {
    Record("interstitial_load_failed", {{"error", error.message}});
    interstitialState = InterstitialState::LoadFailed;
    RetryInterstitial();
}

void Ads::OnInterstitialShowSucceeded() {
    if (interstitialAsRewardedVideo) {
        Record("interstitial_shown", {{"asRewardedVideo", true}});
        Report("fs_as_rw_shown", rewardedVideoTriggerPlace);
        return;
    }
    Record("interstitial_shown");
    // Both caps restart when the ad appears, not when it closes.
    nPlaysUntilLastInterstitial = PlayCount();
    Report("ad_fs_shown");
    lastInterstitialShowTime = Now();
    interstitialShown = true;
    FinishInterstitialRequest();
}

void Ads::OnInterstitialShowFailed(const Sdk::AdError& error) {
    Record("interstitial_show_failed", {{"error", error.message}});
    Report("ad_fs_show_failed");
    RetryInterstitial();
    FinishInterstitialRequest();
}

void Ads::OnInterstitialClosed() {
    Record("interstitial_closed");
    if (interstitialAsRewardedVideo) {
        lastRewardedVideoShowTime = Now();
        rewardedVideoState = RewardedVideoState::Watched;
        OnRewardedVideoClosed();
        // Cleared only after OnRewardedVideoClosed, which reads the flag to choose between the two
        // watched events.
        interstitialAsRewardedVideo = false;
    }
    // Preloads the next ad as soon as this one is gone.
    LoadInterstitial(false);
}

void Ads::OnInterstitialClicked() {
    Record("interstitial_clicked");
    if (!interstitialAsRewardedVideo)
        Report("ad_fs_clicked");
}

// ---------------------------------------------------------------- rewarded videos

bool Ads::RewardedVideoReady() const {
    return initialized && Network().IsRewardedVideoAvailable();
}

void Ads::ShowRewardedVideo(const std::string& place, RewardedVideoCallback callback) {
    Report("ad_rw_clicked", place);
    // An empty callback is replaced by one that does nothing, because a non-empty
    // rewardedVideoCallback is what marks a request as pending.
    if (!callback)
        callback = [](RewardedVideoState) {};
    if (rewardedVideoCallback) {
        // The pending request keeps its own place for the events still to come.
        Record("rewarded_request", {{"place", place}, {"result", "Closed"}, {"reason", "pending"}});
        callback(RewardedVideoState::Closed);
        return;
    }
    rewardedVideoTriggerPlace = place;
    Sdk::AdsService& network = Network();
    // An interstitial may stand in only if the configuration allows it, no interstitial load is
    // running and the network has one ready.
    const bool substitute = Tuning().interstitialAsRewardedVideo && InterstitialValid() &&
                            network.IsInterstitialReady();
    if (!RewardedVideoReady() && !substitute) {
        Record("rewarded_request", {{"place", place}, {"result", "NotReady"}});
        Report("ad_rw_not_available");
        callback(RewardedVideoState::NotReady);
        ShowVideoNotAvailableMessage();
        return;
    }
    rewardedVideoCallback = std::move(callback);
    // The outcome until a notification says otherwise: a video closed early is answered with
    // Closed.
    rewardedVideoState = RewardedVideoState::Closed;
    // The shield is raised before the ad is asked for; the opened, closed and failure handlers
    // take it down.
    if (SceneManager* manager = SceneManager::Instance())
        manager->ShowLoading(true, LOADING_SHIELD_OPACITY);
    try {
        if (network.IsRewardedVideoAvailable()) {
            Record("rewarded_request", {{"place", place}, {"shows", "rewardedVideo"}});
            network.ShowRewardedVideo(place);
        } else if (Tuning().interstitialAsRewardedVideo) {
            Record("rewarded_request", {{"place", place}, {"shows", "interstitial"}});
            onIntersitialRequestProcessed = nullptr;
            // Set before the show call, because the interstitial handlers use it to tell whose ad
            // they are hearing about.
            interstitialAsRewardedVideo = true;
            network.ShowInterstitial();
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("ads: rewarded video show failed: ") + e.what());
        interstitialAsRewardedVideo = false;
        FailRewardedVideo();
    }
}

void Ads::OnRewardedVideoOpened() {
    Record("rewarded_opened", {{"place", rewardedVideoTriggerPlace}});
    Report("ad_rw_shown", rewardedVideoTriggerPlace);
    PlayerPort& player = PlayerPort::Current();
    player.SetRWLevel(player.Level());
    if (SceneManager* manager = SceneManager::Instance())
        manager->HideLoading();
}

void Ads::OnRewardedVideoWatched() {
    rewardedVideoState = RewardedVideoState::Watched;
}

void Ads::OnRewardedVideoClosed() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->HideLoading();
    // Copied because the callback may request the next video, which resets rewardedVideoState to
    // Closed before the check below.
    const RewardedVideoState state = rewardedVideoState;
    AnswerRewardedVideo(state);
    if (state == RewardedVideoState::Watched) {
        lastRewardedVideoShowTime = Now();
        Report(interstitialAsRewardedVideo ? "fs_as_rw_watched" : "ad_rw_watched",
               rewardedVideoTriggerPlace);
    }
}

void Ads::OnRewardedVideoShowFailed(const Sdk::AdError& error) {
    Record("rewarded_show_failed", {{"error", error.message}});
    Report("ad_rw_show_failed");
    FailRewardedVideo();
}

void Ads::FailRewardedVideo() {
    ShowVideoNotAvailableMessage();
    if (SceneManager* manager = SceneManager::Instance())
        manager->HideLoading();
    AnswerRewardedVideo(RewardedVideoState::Failed);
}

void Ads::AnswerRewardedVideo(RewardedVideoState state) {
    // Cleared first: the caller may ask for the next video from its callback.
    RewardedVideoCallback callback = std::move(rewardedVideoCallback);
    rewardedVideoCallback = nullptr;
    // A request already answered leaves no callback, so a repeated close or failure neither
    // records nor answers anything twice.
    if (!callback)
        return;
    Record("rewarded_result",
           {{"place", rewardedVideoTriggerPlace}, {"result", ResultName(state)}});
    callback(state);
}

// ---------------------------------------------------------------- banner

bool Ads::CanShowBanner() const {
    return !IsVip() && Tuning().bannerEnabled && initialized;
}

void Ads::LoadBanner() {
    // Before Init the network would only answer with a failure.
    if (!BannerValid() || !Tuning().bannerEnabled || isBannerReady)
        return;
    Record("banner_load");
    Network().LoadBanner(Sdk::BannerSize::Smart, Sdk::BannerPosition::Bottom);
}

void Ads::ShowBanner() {
    if (!CanShowBanner())
        return;
    // Remembered before the readiness check, so that when the banner still has to load,
    // OnBannerLoaded calls back here and finishes the job.
    bannerWanted = true;
    if (!isBannerReady) {
        LoadBanner();
        return;
    }
    if (SceneManager* manager = SceneManager::Instance())
        manager->ShowBannerShield();
    try {
        Network().DisplayBanner();
    } catch (const std::exception&) {
        // The strip stays reserved; the banner comes with the next show.
    }
    Record("banner_shown");
    Report("ad_bn_shown");
}

void Ads::HideBanner() {
    // Cleared first, so a load still under way does not put the banner up when it completes.
    // isBannerReady is kept, so a later show needs no new load.
    bannerWanted = false;
    if (SceneManager* manager = SceneManager::Instance())
        manager->HideBannerShield();
    try {
        Network().HideBanner();
    } catch (const std::exception&) {
    }
    Record("banner_hidden");
}

void Ads::OnBannerLoaded() {
    Record("banner_loaded");
    Report("ad_bn_loaded");
    // Must be set before ShowBanner runs, which would otherwise ask for another load instead of
    // displaying.
    isBannerReady = true;
    // Loads start at every level start; the banner goes up only once a show was asked for.
    if (bannerWanted)
        ShowBanner();
}

void Ads::OnBannerLoadFailed(const Sdk::AdError& error) {
    Record("banner_load_failed", {{"error", error.message}});
    Report("ad_bn_load_failed");
    // bannerWanted is left as it is, so a later successful load still brings the banner up.
    isBannerReady = false;
}

void Ads::OnBannerClicked() {
    Record("banner_clicked");
    Report("ad_bn_clicked");
}

}  // namespace Tavi
