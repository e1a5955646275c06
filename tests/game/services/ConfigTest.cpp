/*
 * Checks how remote configuration reaches the game's settings, and how the player's sound options
 * build on one of those settings. A test names a source first, then starts the fetch, waits for
 * the worker thread and runs frames; only those frames make the values visible on the main thread.
 * A value that is missing, malformed or out of range leaves its built-in default in place, so many
 * expectations repeat the defaults pinned by the first test. The last tests work on the key-value
 * store that holds the options between runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/platform/KeyValueStore.h"
#include "game/framework/EventManager.h"
#include "game/framework/Preference.h"
#include "game/services/Config.h"

using namespace Tavi;

namespace {

class ConfigTest : public ServicesFixture {
protected:
    // Runs the fetch to its end: the completion is handed to the main thread.
    void FetchAndWait(Config& config) {
        config.Init();
        Sdk::Services::Get().remoteConfig->WaitForFetch();
        // WaitForFetch() returns once the worker has posted its result, which is not applied yet.
        // These frames let the main thread pick it up; without them Initialized() would still be
        // false.
        Frames(2);
    }
};

TEST_F(ConfigTest, DefaultsHoldBeforeAndWithoutAFetch) {
    Config* config = Config::Instance();
    EXPECT_FALSE(config->Initialized());
    EXPECT_EQ(config->AdAppKey(), Config::DefaultAdAppKey());
    // Only the length of the default key is pinned here, not its text.
    EXPECT_EQ(config->AdAppKey().size(), 8u);
    EXPECT_FLOAT_EQ(config->InterstitialCappingTime(), 60);
    EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime(), 30);
    EXPECT_FLOAT_EQ(config->InterstitialRewardedVideoCappingTime(), 20);
    EXPECT_EQ(config->GamesForInterstitial(), 10);
    EXPECT_EQ(config->GamesForRating(), 20);
    EXPECT_FALSE(config->BannerEnabled());
    // A start hour of -1 keeps the cross-promotion widget off, as the first row of the table in
    // ConfigPromo shows.
    EXPECT_EQ(config->MiniXPromoStartHour(), -1);
    EXPECT_EQ(config->MiniXPromoWidth(), 584);
    EXPECT_FLOAT_EQ(Config::DrawSpeed(), 3.0f);
    EXPECT_EQ(Config::SkinPrices[5], 3000);
}

TEST_F(ConfigTest, NoSourceMeansFailedFetchWithEveryDefaultAndTheEventStillAnnounced) {
    int loaded = 0;
    // The subscription comes before the fetch, so that the one announcement is counted.
    EventManager::Instance()->Subscribe(
        EventType::ConfigsLoaded, EventAction::Of(this, 1, [&](const std::any&) { ++loaded; }));
    Config* config = Config::Instance();
    Engine::LogCapture log;
    FetchAndWait(*config);
    // Initialized() means that the fetch has ended, not that it succeeded: it turns true here
    // although no source was set.
    EXPECT_TRUE(config->Initialized());
    EXPECT_EQ(config->AdAppKey(), Config::DefaultAdAppKey());
    EXPECT_EQ(loaded, 1);
    // The property carries the interstitial capping time as text. A whole number has no decimal
    // part: 60 gives "60", while 45.5 gives "45.5" in the next test.
    EXPECT_EQ(Sdk::Services::Get().analytics->UserProperties().at("fs_capping"), "60");
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "remote configuration fetch failed"),
              1u);
}

TEST_F(ConfigTest, FetchedValuesFromAFileApplyAfterTheWorkerThreadCompletion) {
    // The source must be in place before Init(), which starts the fetch.
    UseRemoteSource(
        WriteFile("remote.json", R"({"interstitial_capping_time": 45.5, "banner_enabled": true,
        "games_for_rating": 7, "ironsource_id_android": "0badcafe", "default_music": true})")
            .string());
    Config* config = Config::Instance();
    config->Init();
    Sdk::Services::Get().remoteConfig->WaitForFetch();
    EXPECT_FALSE(config->Initialized());  // the worker only posted the result
    Frames(2);
    EXPECT_TRUE(config->Initialized());
    EXPECT_FLOAT_EQ(config->InterstitialCappingTime(), 45.5f);
    EXPECT_TRUE(config->BannerEnabled());
    EXPECT_EQ(config->GamesForRating(), 7);
    EXPECT_EQ(config->AdAppKey(), "0badcafe");
    EXPECT_EQ(Sdk::Services::Get().analytics->UserProperties().at("fs_capping"), "45.5");
    EXPECT_TRUE(Preference::Instance()->MusicOn());  // default music applied
}

TEST_F(ConfigTest, MalformedRemoteValuesKeepTheirDefaultsWithOneWarningEach) {
    // Each of the five values fails in its own way: a word for a number, a negative count, a width
    // of 1e9 that would fit a 32-bit int but is still refused, a word that is no flag, and 1e300,
    // far beyond the largest float of about 3.4e38.
    UseRemoteSource(WriteFile("remote.json",
                              R"({"interstitial_capping_time": "soon", "games_for_interstitial": -4,
        "mini_xpromo_width": 1e9, "banner_enabled": "maybe", "first_interstitial_capping_time": 1e300})")
                        .string());
    Config* config = Config::Instance();
    Engine::LogCapture log;
    FetchAndWait(*config);
    EXPECT_FLOAT_EQ(config->InterstitialCappingTime(), 60);
    EXPECT_EQ(config->GamesForInterstitial(), 10);
    EXPECT_EQ(config->MiniXPromoWidth(), 584);
    EXPECT_FALSE(config->BannerEnabled());
    EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime(), 30);
    // Five bad keys give five warnings, so a value that is refused must be reported once and not
    // again on a later read.
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "is malformed"), 5u);
}

// Remote-configuration services hand values over as text; their typed getters parse them.
TEST_F(ConfigTest, NumbersAndFlagsGivenAsTextAreParsedAndShowInTheDump) {
    // Flags are accepted as words or digits and in capitals too: "true" and "ON" read as on, "0"
    // as off. "-3" is a proper integer but no valid number of games, so it causes the single
    // warning expected at the end.
    UseRemoteSource(
        WriteFile("remote.json",
                  R"({"games_for_interstitial": "5", "interstitial_capping_time": "45.5",
        "banner_enabled": "true", "interstitial_as_rewarded_video": "ON", "default_music": "0",
        "games_for_rating": "-3", "mini_xpromo_start_hour": "2"})")
            .string());
    Config* config = Config::Instance();
    Engine::LogCapture log;
    FetchAndWait(*config);
    const auto dump = Engine::StateDump::Collect()["config"];
    // The dump must hold a real number: a JSON string "5" would not compare equal to 5.
    EXPECT_EQ(dump["GamesForInterstitial"], 5);
    // JSON numbers with a fraction are held as double, hence the conversion before comparing
    // floats.
    EXPECT_FLOAT_EQ(dump["InterstitialCappingTime"].get<float>(), 45.5f);
    EXPECT_EQ(dump["BannerEnabled"], true);
    EXPECT_EQ(dump["InterstitialAsRewadedVideo"], true);
    EXPECT_EQ(dump["DefaultMusic"], false);
    EXPECT_EQ(dump["MiniXPromoStartHour"], 2);
    EXPECT_EQ(dump["GamesForRating"], 20);  // parsed, but out of range
    EXPECT_EQ(Sdk::Services::Get().analytics->UserProperties().at("fs_capping"), "45.5");
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "is malformed"), 1u);
}

TEST_F(ConfigTest, TextThatDoesNotParseKeepsTheDefaultWithOneWarningEach) {
    // The whole text must form a value of the wanted type. "5.5" is no integer, "12abc" has
    // trailing letters, " 45" has a leading space, "truthy" merely resembles a flag and "0x20" is
    // hexadecimal; no usable part is salvaged from any of them.
    UseRemoteSource(WriteFile("remote.json",
                              R"({"games_for_interstitial": "5.5", "games_for_rating": "12abc",
        "interstitial_capping_time": "", "first_interstitial_capping_time": " 45",
        "banner_enabled": "truthy", "mini_xpromo_width": "0x20"})")
                        .string());
    Config* config = Config::Instance();
    Engine::LogCapture log;
    FetchAndWait(*config);
    EXPECT_EQ(config->GamesForInterstitial(), 10);
    EXPECT_EQ(config->GamesForRating(), 20);
    EXPECT_FLOAT_EQ(config->InterstitialCappingTime(), 60);
    EXPECT_FLOAT_EQ(config->FirstInterstitialCappingTime(), 30);
    EXPECT_FALSE(config->BannerEnabled());
    EXPECT_EQ(config->MiniXPromoWidth(), 584);
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "is malformed"), 6u);
}

TEST_F(ConfigTest, ADocumentThatIsNotJsonFailsTheFetch) {
    UseRemoteSource(WriteFile("remote.json", "<html>not json</html>").string());
    Config* config = Config::Instance();
    Engine::LogCapture log;
    FetchAndWait(*config);
    EXPECT_TRUE(config->Initialized());
    // The document is refused as a whole, with one warning for it instead of one per setting.
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "not a JSON object"), 1u);
    EXPECT_FLOAT_EQ(config->InterstitialCappingTime(), 60);
}

TEST_F(ConfigTest, NetworkOffFailsAWebSource) {
    UseRemoteSource("http://127.0.0.1:9/config.json", false);
    Config* config = Config::Instance();
    Engine::LogCapture log;
    FetchAndWait(*config);
    EXPECT_TRUE(config->Initialized());
    // The text of the warning matters: it shows that the network switch stopped the fetch, not a
    // refused connection.
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Warning, "network is off"), 1u);
}

// One row of the table below: the configured start hour, the whole hours since the first opening,
// and whether the widget should be on.
struct PromoCase {
    int startHour;
    long long hoursSinceFirstOpen;
    bool enabled;
};

TEST(ConfigPromo, StartHourAgainstTheHoursComponent) {
    // Only the hours within the current day count, that is the total modulo 24, and they must have
    // reached the start hour. With a start hour of 2, 23 h is on, 24 h becomes 0 and 25 h becomes
    // 1, both off, and 26 h becomes 2 and is on again.
    const PromoCase cases[] = {{-1, 5, false}, {2, 1, false},  {2, 2, true},  {2, 23, true},
                               {2, 24, false}, {2, 25, false}, {2, 26, true}, {0, 0, true}};
    for (const PromoCase& c : cases) {
        // The function takes seconds, so 26 h goes in as 93600.
        EXPECT_EQ(Config::MiniXPromoEnabledAt(c.startHour, c.hoursSinceFirstOpen * 3600), c.enabled)
            << c.startHour << " after " << c.hoursSinceFirstOpen << " h";
    }
}

class PreferenceTest : public ServicesFixture {};

TEST_F(PreferenceTest, MusicFollowsTheConfigurationUntilThePlayerChooses) {
    Preference* preference = Preference::Instance();
    EXPECT_TRUE(preference->SfxOn());
    EXPECT_TRUE(preference->VibrationOn());
    EXPECT_FALSE(preference->MusicOn());  // DefaultMusic is off by default
    // Reading MusicOn() stores nothing. The key appears only with SetMusicOn(), which keeps a
    // default apart from a choice.
    EXPECT_FALSE(Engine::KeyValueStore::Shared().HasKey("OPTION_MUSIC"));
    preference->SetMusicOn(true);
    preference->SetVibrationOn(false);
    EXPECT_EQ(Engine::KeyValueStore::Shared().GetInt("OPTION_MUSIC"), 1);
    EXPECT_EQ(Engine::KeyValueStore::Shared().GetInt("OPTION_VIBRATION"), 0);
    // The default is off, yet music stays on afterwards: a stored choice outranks the
    // configuration.
    preference->SetMusicToDefault();
    EXPECT_TRUE(preference->MusicOn());
}

TEST_F(PreferenceTest, StoredValuesAboveZeroReadAsOn) {
    // The values are stored before this test first asks for the Preference, as if an earlier run
    // had left them. The 7 shows that on is not limited to 1.
    Engine::KeyValueStore::Shared().SetInt("OPTION_SFX", 0);
    Engine::KeyValueStore::Shared().SetInt("OPTION_VIBRATION", 7);
    Engine::KeyValueStore::Shared().SetInt("OPTION_MUSIC", 0);
    Preference* preference = Preference::Instance();
    EXPECT_FALSE(preference->SfxOn());
    EXPECT_TRUE(preference->VibrationOn());
    EXPECT_FALSE(preference->MusicOn());
}

}  // namespace
