/*
 * Checks how events reach the analytics and social services, and how campaign data becomes user
 * properties. One LogEvent call serves both services, and each holds events back until it is
 * ready: analytics until the remote services are reported as up, social until its Init. Held
 * events go out on a later frame, so the tests run frames between the steps. The attribution tests
 * work in the same two stages: the result is received first, and its properties are set on a frame
 * after the services are up.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "game/framework/GameManager.h"
#include "game/services/Analytics.h"

using namespace Tavi;

namespace {

class AnalyticsTest : public ServicesFixture {
protected:
    std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> names;
        for (const auto& r : Sdk::Services::Get().analytics->Journal().Records())
            names.push_back(r["event"]);
        return names;
    }
    std::vector<nlohmann::ordered_json> SocialRecords() {
        return Sdk::Services::Get().social->Journal().Records();
    }
};

TEST_F(AnalyticsTest, EventsBeforeTheServicesAreReadyArriveInOrderOnTheFirstReadyFrame) {
    // Collection is allowed from the beginning, so the missing remote services are the only reason
    // for the events to wait.
    Sdk::Services::Get().analytics->SetAnalyticsCollectionEnabled(true);
    Analytics* analytics = Analytics::Instance();
    analytics->LogEvent("level_1_start");
    analytics->LogEvent("ad_rw_shown", "place", "Shop");
    Frames(2);
    EXPECT_TRUE(AnalyticsEvents().empty());
    EXPECT_EQ(analytics->PendingAnalyticsCount(), 2u);
    GameManager::SetRemoteServicesOK(true);
    Frames(1);
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"level_1_start", "ad_rw_shown"}));
    EXPECT_EQ(Sdk::Services::Get().analytics->Journal().Records()[1]["params"]["place"], "Shop");
    analytics->LogEvent("level_1_complete");  // ready now: sent at once
    EXPECT_EQ(AnalyticsEvents().back(), "level_1_complete");
}

TEST_F(AnalyticsTest, QueuedSocialEventsCarryAValueToSumEvenWhenBare) {
    Analytics* analytics = Analytics::Instance();
    // Sent before the social service's Init, so it is queued. The next two go out directly, which
    // is why this one arrives last, at index 2.
    analytics->LogEvent("early");
    Sdk::Services::Get().social->Init();
    analytics->LogEvent("late");
    analytics->LogEvent("late_param", "id", "7");
    Frames(1);
    const auto records = SocialRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["event"], "late");
    // A bare event sent directly has no value, one with a parameter gets 1.0, and a queued one
    // gets 1.0 even without parameters.
    EXPECT_FALSE(records[0].contains("valueToSum"));
    EXPECT_EQ(records[1]["valueToSum"], 1.0);
    EXPECT_EQ(records[1]["params"]["id"], "7");
    EXPECT_EQ(records[2]["event"], "early");
    EXPECT_EQ(records[2]["valueToSum"], 1.0);
    EXPECT_FALSE(records[2].contains("params"));
}

TEST_F(AnalyticsTest, AFailingServiceLosesTheEventWithAnErrorAndTheFlushGoesOn) {
    GameManager::SetRemoteServicesOK(true);
    Sdk::Services::Get().analytics->SetAnalyticsCollectionEnabled(true);
    Sdk::Services::Get().analytics->SetFailing(true);
    Engine::LogCapture log;
    // The services are up, so the event goes straight to the failing one. It is logged as an error
    // and not queued again: later the journal holds only "kept".
    Analytics::Instance()->LogEvent("lost");
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "Analytics SDK"), 1u);
    Sdk::Services::Get().analytics->SetFailing(false);
    Analytics::Instance()->LogEvent("kept");
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"kept"});
}

}  // namespace

#include "game/services/AttributionCallbacks.h"

namespace {

class AttributionTest : public ServicesFixture {
protected:
    // Made while the fixture is constructed, after its ServicesFixture base but before SetUp runs.
    Tavi::AttributionCallbacks* callbacks =
        Engine::SceneObject::Create("attribution")->AddComponent<Tavi::AttributionCallbacks>();
};

TEST_F(AttributionTest, CampaignFieldsBecomeUserPropertiesOnceTheServicesAreUp) {
    // The keys map to other names: network becomes source_media, creative_id becomes
    // source_creative and creative becomes source_creative_set. The number 42 arrives as the text
    // "42", and the absent campaign stays an empty string.
    Sdk::Services::Get().attribution->SetAttributionData(
        R"({"network":"Meta","creative_id":42,"creative":"bright"})");
    callbacks->OnAttribution();
    ASSERT_TRUE(callbacks->AttributionReceived());
    EXPECT_EQ(callbacks->Data()->source_campaign, "");
    // A frame without the remote services leaves the received data waiting; it is not dropped.
    Frames(1);
    EXPECT_FALSE(callbacks->AttributionPropertiesSet());
    Tavi::GameManager::SetRemoteServicesOK(true);
    Frames(1);
    EXPECT_TRUE(callbacks->AttributionPropertiesSet());
    const auto& props = Sdk::Services::Get().analytics->UserProperties();
    EXPECT_EQ(props.at("source_media"), "Meta");
    EXPECT_EQ(props.at("source_creative"), "42");
    EXPECT_EQ(props.at("source_creative_set"), "bright");
}

TEST_F(AttributionTest, TheServiceReportsItsResultToTheComponentAFrameAfterItWakes) {
    // Set before the component is created, since the service reports on the very next frame.
    Sdk::Services::Get().attribution->SetAttributionData(R"({"network":"Organic"})");
    auto* woken = Engine::SceneObject::Create("woken")->AddComponent<Tavi::AttributionCallbacks>();
    EXPECT_FALSE(woken->AttributionReceived());
    Frames(1);
    ASSERT_TRUE(woken->AttributionReceived());
    EXPECT_EQ(woken->Data()->source_media, "Organic");
    Frames(2);  // the user properties wait for the remote services
    // Looked up with count, because at would throw while the key is absent.
    EXPECT_EQ(Sdk::Services::Get().analytics->UserProperties().count("source_media"), 0u);
    Tavi::GameManager::SetRemoteServicesOK(true);
    Frames(1);
    EXPECT_EQ(Sdk::Services::Get().analytics->UserProperties().at("source_media"), "Organic");
}

TEST_F(AttributionTest, EmptyOrBrokenResultsChangeNothing) {
    // The last text is valid JSON but an array, and only an object is accepted. All texts go to
    // the same component, so none may leave anything behind for the next.
    for (const char* text : {"", "not json", "[1,2]"}) {
        Sdk::Services::Get().attribution->SetAttributionData(text);
        callbacks->OnAttribution();
        EXPECT_FALSE(callbacks->AttributionReceived()) << text;
    }
    // An object this time, but one field holds a nested object instead of a plain value, and that
    // rejects the whole result. A number, like the 42 above, is accepted.
    Sdk::Services::Get().attribution->SetAttributionData(R"({"campaign":{"nested":1}})");
    callbacks->OnAttribution();
    EXPECT_FALSE(callbacks->AttributionReceived());
}

}  // namespace
