#pragma once
// The single holder of tuning values: a few fixed in code, the rest fetched once per run from
// the remote configuration with built-in defaults until, and unless, the fetch succeeds.

#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/framework/Singleton.h"

namespace Tavi {

class Config : public Singleton<Config> {
public:
    // Fixed values shared by the whole program; the tuning panel may change the first two.
    static float DrawSpeed();
    static void SetDrawSpeed(float unitsPerSecond);
    static float SprinkleDelay();
    static void SetSprinkleDelay(float seconds);
    static constexpr float CharacterDelay = 0.3f;
    static constexpr std::array<int, 6> SkinPrices{500, 1000, 1500, 2000, 2500, 3000};
    static constexpr std::string_view AD_APP_KEY_REMOTE_NAME = "ironsource_id_android";
    /// The build's default ad app key.
    static std::string_view DefaultAdAppKey();

    ~Config() override;

    /// Registers the defaults and starts the fetch (once, when the remote services are up).
    void Init();
    /// Sets "fs_capping" to the interstitial capping time as text.
    void UpdateUserProperties();

    const std::string& AdAppKey() const { return adAppKey; }
    float InterstitialCappingTime() const { return interstitialCappingTime; }
    float FirstInterstitialCappingTime() const { return firstInterstitialCappingTime; }
    float InterstitialRewardedVideoCappingTime() const {
        return interstitialRewardedVideoCappingTime;
    }
    bool InterstitialAsRewadedVideo() const { return interstitialAsRewadedVideo; }
    int GamesForInterstitial() const { return gamesForInterstitial; }
    int GamesForRating() const { return gamesForRating; }
    bool BannerEnabled() const { return bannerEnabled; }
    bool DefaultMusic() const { return defaultMusic; }
    bool NewLevelDesign() const { return newLevelDesign; }
    int MiniXPromoWidth() const { return miniXPromoWidth; }
    int MiniXPromoHeight() const { return miniXPromoHeight; }
    int MiniXPromoStartHour() const { return miniXPromoStartHour; }
    const std::string& MiniXPromoConfigUrl() const { return miniXPromoConfigUrl; }
    int MiniXPromoConfigVersion() const { return miniXPromoConfigVersion; }
    bool Initialized() const { return initialized; }
    /// Whether the hours component (0-23) of the time since the first open has reached the
    /// start hour; a negative start hour never enables the widget.
    static bool MiniXPromoEnabledAt(int startHour, long long secondsSinceFirstOpen);
    /// The cross-promotion widget may show now (start hour against the player's first open).
    bool MiniXPromoEnabled() const;
    /// Every fixed and remote-backed value in force (the state dump's "config").
    nlohmann::ordered_json DumpState() const;

protected:
    void Awake() override;

private:
    void OnFetchEnded();
    void ReadValues();

    std::string adAppKey;
    float interstitialCappingTime = 60.0f;
    float firstInterstitialCappingTime = 30.0f;
    float interstitialRewardedVideoCappingTime = 20.0f;
    bool interstitialAsRewadedVideo = false;
    int gamesForInterstitial = 10;
    int gamesForRating = 20;
    bool bannerEnabled = false;
    bool defaultMusic = false;
    bool newLevelDesign = false;
    int miniXPromoWidth = 584;
    int miniXPromoHeight = 660;
    int miniXPromoStartHour = -1;
    std::string miniXPromoConfigUrl;
    int miniXPromoConfigVersion = 0;
    bool initialized = false;
    int dumpId = 0;
};

}  // namespace Tavi
