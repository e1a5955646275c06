/*
 * Holds the game's tuning values and replaces the built-in ones after a remote fetch. Init
 * registers defaults and starts the fetch; its completion is posted to the main thread, where
 * OnFetchEnded activates the values, copies them into the fields through ValueReader and only then
 * starts what depends on them: music preference, event listeners, ads and cross-promotion.
 * ValueReader checks type and range and falls back key by key, so one bad value does not spoil the
 * rest. Draw speed and sprinkle delay stand apart as process-wide atomics that the fetch does not
 * touch.
 */
#include "game/services/Config.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "game/framework/EventManager.h"
#include "game/framework/PlayerPort.h"
#include "game/framework/Preference.h"
#include "game/services/Ads.h"
#include "game/services/MiniXPromoManager.h"
#include "sdk/Services.h"

namespace Tavi {
namespace {

// Atomic, so that one thread can change a value while another reads it without a lock.
std::atomic<float> drawSpeed{3.0f};
std::atomic<float> sprinkleDelay{0.3f};

constexpr const char* KEY_XPROMO_WIDTH = "mini_xpromo_width";
constexpr const char* KEY_XPROMO_HEIGHT = "mini_xpromo_height";
constexpr const char* KEY_XPROMO_START_HOUR = "mini_xpromo_start_hour";
constexpr const char* KEY_XPROMO_URL = "mini_xpromo_config_url";
constexpr const char* KEY_XPROMO_VERSION = "mini_xpromo_config_version";
constexpr const char* KEY_CAPPING = "interstitial_capping_time";
constexpr const char* KEY_FIRST_CAPPING = "first_interstitial_capping_time";
constexpr const char* KEY_RV_CAPPING = "interstitial_reward_capping_time";
constexpr const char* KEY_FS_AS_RV = "interstitial_as_rewarded_video";
constexpr const char* KEY_GAMES_FOR_FS = "games_for_interstitial";
constexpr const char* KEY_GAMES_FOR_RATING = "games_for_rating";
constexpr const char* KEY_BANNER = "banner_enabled";
constexpr const char* KEY_DEFAULT_MUSIC = "default_music";
constexpr const char* KEY_NEW_LEVELS = "new_level_design";

// The whole text as one number, or nothing ("5", "45.5"; not "5 ", "5s" or "").
template <class Number>
std::optional<Number> ParseWhole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and ignores the locale. Comparing stop with
    // end rejects trailing text: "45.5" read as a long long stops at the dot and yields nothing.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<bool> ParseFlag(std::string text) {
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    // "TRUE" becomes "true" and matches; "2" or an empty text matches neither set and yields
    // nothing.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::set<std::string, std::less<>> yes = {"1", "true", "t", "yes", "y", "on"};
    static const std::set<std::string, std::less<>> no = {"0", "false", "f", "no", "n", "off"};
    if (yes.contains(text))
        return true;
    if (no.contains(text))
        return false;
    return std::nullopt;
}

// Remote values are outside input. Remote-configuration services hand them over as text and
// parse them in their typed getters, so a number or a flag may come as either; a wrong type,
// text that does not parse or an absurd number keeps the default.
class ValueReader {
public:
    explicit ValueReader(const Sdk::RemoteConfigService& service) : service_(service) {}

    std::string Text(const char* key, const std::string& fallback) const {
        const Sdk::ConfigValue v = service_.GetValue(key);
        if (v.is_string())
            return v.get<std::string>();
        Reject(key);
        return fallback;
    }

    int Integer(const char* key, int fallback, long long min, long long max) const {
        const std::optional<long long> value = AsInteger(service_.GetValue(key));
        // The range is tested on the long long, before narrowing to int. A value outside it is
        // replaced by the fallback, not clamped: a width of 5000 against 1 to 4096 gives 584.
        if (value && *value >= min && *value <= max)
            return static_cast<int>(*value);
        Reject(key);
        return fallback;
    }

    float Seconds(const char* key, float fallback) const {
        const std::optional<double> seconds = AsNumber(service_.GetValue(key));
        // isfinite is needed because from_chars reads "inf" and "nan" as valid doubles. The upper
        // limit is one day in seconds; 0 is accepted, while -1 gives the fallback.
        if (seconds && std::isfinite(*seconds) && *seconds >= 0.0 && *seconds <= 86400.0)
            return static_cast<float>(*seconds);
        Reject(key);
        return fallback;
    }

    bool Flag(const char* key, bool fallback) const {
        const Sdk::ConfigValue v = service_.GetValue(key);
        // Only a JSON boolean or a text flag counts: the text "1" is true, but the number 1 is
        // rejected.
        std::optional<bool> flag;
        if (v.is_boolean())
            flag = v.get<bool>();
        else if (v.is_string())
            flag = ParseFlag(v.get<std::string>());
        if (flag)
            return *flag;
        Reject(key);
        return fallback;
    }

private:
    static std::optional<long long> AsInteger(const Sdk::ConfigValue& v) {
        // The JSON number 10 and the text "10" both pass; 10.5 and even 10.0 are floating-point
        // and are refused.
        if (v.is_number_integer())
            return v.get<long long>();
        if (v.is_string())
            return ParseWhole<long long>(v.get<std::string>());
        return std::nullopt;
    }
    static std::optional<double> AsNumber(const Sdk::ConfigValue& v) {
        if (v.is_number())
            return v.get<double>();
        if (v.is_string())
            return ParseWhole<double>(v.get<std::string>());
        return std::nullopt;
    }
    static void Reject(const char* key) {
        Engine::Log::Warning(std::string("remote configuration value '") + key +
                             "' is malformed; using the default");
    }
    const Sdk::RemoteConfigService& service_;
};

std::string FloatText(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 60.0f gives "60" and 45.5f gives "45.5". It adds no terminator, hence the explicit end
    // below.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

float Config::DrawSpeed() {
    return drawSpeed.load();
}
void Config::SetDrawSpeed(float unitsPerSecond) {
    drawSpeed = unitsPerSecond;
}
float Config::SprinkleDelay() {
    return sprinkleDelay.load();
}
void Config::SetSprinkleDelay(float seconds) {
    sprinkleDelay = seconds;
}

std::string_view Config::DefaultAdAppKey() {
    return FROSTING_DEFAULT_AD_APP_KEY;
}

Config::~Config() {
    // Zero means Awake has registered no dump, so there is nothing to remove.
    if (dumpId != 0)
        Engine::StateDump::Remove(dumpId);
}

void Config::Awake() {
    // Until ReadValues runs, AdAppKey() returns this default.
    adAppKey = std::string(DefaultAdAppKey());
    // The values the game reads: those of the instance the accessor hands out.
    dumpId = Engine::StateDump::Register("config", [] {
        const Config* config = Config::Existing();
        return config ? config->DumpState() : nlohmann::ordered_json::object();
    });
}

nlohmann::ordered_json Config::DumpState() const {
    return {
        {"DrawSpeed", DrawSpeed()},
        {"SprinkleDelay", SprinkleDelay()},
        {"CharacterDelay", CharacterDelay},
        {"SkinPrices", SkinPrices},
        {"Initialized", initialized},
        {"AdAppKey", adAppKey},
        {"InterstitialCappingTime", interstitialCappingTime},
        {"FirstInterstitialCappingTime", firstInterstitialCappingTime},
        {"InterstitialRewardedVideoCappingTime", interstitialRewardedVideoCappingTime},
        {"InterstitialAsRewadedVideo", interstitialAsRewadedVideo},
        {"GamesForInterstitial", gamesForInterstitial},
        {"GamesForRating", gamesForRating},
        {"BannerEnabled", bannerEnabled},
        {"DefaultMusic", defaultMusic},
        {"NewLevelDesign", newLevelDesign},
        {"MiniXPromoWidth", miniXPromoWidth},
        {"MiniXPromoHeight", miniXPromoHeight},
        {"MiniXPromoStartHour", miniXPromoStartHour},
        {"MiniXPromoConfigUrl", miniXPromoConfigUrl},
        {"MiniXPromoConfigVersion", miniXPromoConfigVersion},
    };
}

void Config::Init() {
    Sdk::RemoteConfigService& service = *Sdk::Services::Get().remoteConfig;
    // The numbers and flags here repeat the field initialisers in the header and the fallbacks in
    // ReadValues; a changed default has to be changed in all three places.
    service.SetDefaults({
        {std::string(AD_APP_KEY_REMOTE_NAME), std::string(DefaultAdAppKey())},
        {KEY_CAPPING, 60.0},
        {KEY_FIRST_CAPPING, 30.0},
        {KEY_RV_CAPPING, 20.0},
        {KEY_FS_AS_RV, false},
        {KEY_GAMES_FOR_FS, 10},
        {KEY_GAMES_FOR_RATING, 20},
        {KEY_BANNER, false},
        {KEY_DEFAULT_MUSIC, false},
        {KEY_NEW_LEVELS, false},
        {KEY_XPROMO_WIDTH, 584},
        {KEY_XPROMO_HEIGHT, 660},
        {KEY_XPROMO_START_HOUR, -1},
        {KEY_XPROMO_URL, ""},
        {KEY_XPROMO_VERSION, 0},
    });
    // The fetch may complete on a worker thread: everything after it runs on the main thread.
    auto dispatcher = Engine::MainThreadDispatcher::Of(GetSceneObject().GetWorld());
    Engine::Ref<Config> self = this;
    // The success flag is ignored: a failed fetch also reaches OnFetchEnded, so the ads and the
    // listeners still get started. The posted step tests self on the main thread, since this
    // Config may be gone by then.
    service.FetchAsync([dispatcher, self](bool) {
        dispatcher->Post([self] {
            if (self)
                self->OnFetchEnded();
        });
    });
}

void Config::OnFetchEnded() {
    // The order matters: ReadValues follows Activate, and the music default, the ads key and the
    // promotion check below all use fields that ReadValues has just filled.
    Sdk::Services::Get().remoteConfig->Activate();
    initialized = true;
    ReadValues();
    UpdateUserProperties();
    if (Preference* preference = Preference::Instance())
        preference->SetMusicToDefault();
    if (EventManager* bus = EventManager::Instance())
        bus->Annouce(EventType::ConfigsLoaded);
    if (Ads* ads = Ads::Instance())
        ads->Init(adAppKey);
    if (MiniXPromoEnabled())
        if (MiniXPromoManager* xpromo = MiniXPromoManager::Instance())
            xpromo->Init(miniXPromoConfigUrl, miniXPromoConfigVersion);
}

void Config::ReadValues() {
    const ValueReader read(*Sdk::Services::Get().remoteConfig);
    // data() is passed on as a C string, which works only because the name is a view of a whole,
    // terminated literal.
    adAppKey = read.Text(AD_APP_KEY_REMOTE_NAME.data(), std::string(DefaultAdAppKey()));
    miniXPromoWidth = read.Integer(KEY_XPROMO_WIDTH, 584, 1, 4096);
    miniXPromoHeight = read.Integer(KEY_XPROMO_HEIGHT, 660, 1, 4096);
    // -1 lies inside the range because it is the value that turns the widget off.
    miniXPromoStartHour = read.Integer(KEY_XPROMO_START_HOUR, -1, -1, 23);
    miniXPromoConfigUrl = read.Text(KEY_XPROMO_URL, "");
    miniXPromoConfigVersion = read.Integer(KEY_XPROMO_VERSION, 0, 0, 1 << 30);
    interstitialCappingTime = read.Seconds(KEY_CAPPING, 60.0f);
    interstitialRewardedVideoCappingTime = read.Seconds(KEY_RV_CAPPING, 20.0f);
    firstInterstitialCappingTime = read.Seconds(KEY_FIRST_CAPPING, 30.0f);
    interstitialAsRewadedVideo = read.Flag(KEY_FS_AS_RV, false);
    gamesForInterstitial = read.Integer(KEY_GAMES_FOR_FS, 10, 0, 1 << 20);
    gamesForRating = read.Integer(KEY_GAMES_FOR_RATING, 20, 0, 1 << 20);
    defaultMusic = read.Flag(KEY_DEFAULT_MUSIC, false);
    newLevelDesign = read.Flag(KEY_NEW_LEVELS, false);
    bannerEnabled = read.Flag(KEY_BANNER, false);
}

void Config::UpdateUserProperties() {
    Sdk::Services::Get().analytics->SetUserProperty("fs_capping",
                                                    FloatText(interstitialCappingTime));
}

bool Config::MiniXPromoEnabledAt(int startHour, long long secondsSinceFirstOpen) {
    if (startHour < 0)
        return false;
    // Full days are dropped, so the window reopens daily. With a start hour of 20, 80000 seconds
    // give hour 22 and enable the widget, while 100000 seconds are 27 hours, give hour 3 and do
    // not. A clock set back two hours before the first open gives -2, which reaches no start hour.
    const long long hours = (secondsSinceFirstOpen / 3600) % 24;
    return hours >= startHour;
}

bool Config::MiniXPromoEnabled() const {
    // Worked out from the clock on each call, so the answer can change during a run.
    const auto sinceFirstOpen = Engine::LocalClock::Now() - PlayerPort::Current().FirstOpenTime();
    return MiniXPromoEnabledAt(miniXPromoStartHour, sinceFirstOpen.count());
}

}  // namespace Tavi
