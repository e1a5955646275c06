/*
 * Drives the configuration, analytics and ads services and checks the JSON that
 * Engine::StateDump::Collect gathers from them. The first test feeds in configuration values, logs
 * an event and asks for a rewarded video, then looks for the traces of each in its own section of
 * the dump. The second lets the configuration fetch fail and expects ads and dump to agree on the
 * default app key.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/core/StateDump.h"
#include "game/services/Analytics.h"

using namespace Tavi;

namespace {

class ServicesStateDumpTest : public AdsFixture {};

TEST_F(ServicesStateDumpTest, ConfigurationEventsUserPropertiesAndAdsAreDumped) {
    UseNetwork();
    Start(R"({"interstitial_capping_time": 45.5, "ironsource_id_android": "0badc0de"})");
    Analytics::Instance()->LogEvent("level_1_start");
    Wait(1);
    Ads::Instance()->ShowRewardedVideo("Shop", {});
    Frames(2);

    const nlohmann::ordered_json dump = Engine::StateDump::Collect();
    const auto& config = dump["config"];
    EXPECT_EQ(config["InterstitialCappingTime"], 45.5);
    EXPECT_EQ(config["AdAppKey"], "0badc0de");
    // The JSON given to Start has no entry for this one, unlike the two values above.
    EXPECT_EQ(config["DrawSpeed"], 3.0);
    EXPECT_EQ(config["SkinPrices"].size(), 6u);
    EXPECT_TRUE(config["Initialized"]);

    std::vector<std::string> events;
    for (const auto& e : dump["analytics"]["events"])
        events.push_back(e["event"]);
    // The whole list is compared, so an extra event or another order fails too.
    EXPECT_EQ(events, (std::vector<std::string>{"level_1_start", "ad_rw_clicked", "ad_rw_shown"}));
    EXPECT_EQ(dump["analytics"]["events"][1]["params"]["place"], "Shop");
    EXPECT_EQ(dump["userProperties"]["properties"]["fs_capping"], "45.5");

    const auto& ads = dump["ads"];
    EXPECT_TRUE(ads["initialized"]);
    EXPECT_EQ(ads["events"][0]["event"], "init");
    EXPECT_EQ(ads["events"][0]["appKey"], "0badc0de");
    EXPECT_TRUE(ads["rewardedVideoPending"]);
    bool requested = false;
    // The request's position in the list is left open, so every entry is scanned for the matching
    // name and place.
    for (const auto& e : ads["events"])
        requested |= e["event"] == "rewarded_request" && e["place"] == "Shop";
    EXPECT_TRUE(requested);
}

TEST_F(ServicesStateDumpTest, WithoutANetworkTheAdsStartWithTheBuildsAppKey) {
    UseNetwork();
    Tavi::Config::Instance()->Init();  // no source: the fetch fails
    // Blocks until the fetch has ended, so the frames below act on its outcome instead of racing
    // it.
    Sdk::Services::Get().remoteConfig->WaitForFetch();
    Frames(2);
    ASSERT_TRUE(Ads::Instance()->Initialized());
    EXPECT_EQ(Network().AppKey(), std::string(Config::DefaultAdAppKey()));
    EXPECT_EQ(Engine::StateDump::Collect()["config"]["AdAppKey"],
              std::string(Config::DefaultAdAppKey()));
}

}  // namespace
