/*
 * Turns analytics calls into journal records; the failure flag is tested before the collection
 * switch, so LogEvent throws even while collection is off.
 */
#include "sdk/LocalAnalytics.h"

namespace Sdk {

void LocalAnalytics::LogEvent(const std::string& name,
                              const std::vector<AnalyticsParameter>& parameters) {
    if (failing_)
        throw std::runtime_error("analytics binding unavailable");
    if (!collectionEnabled_)
        return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated name keeps its first position and takes the last value.
    for (const auto& p : parameters)
        params[p.name] = p.value;
    journal_.Append({{"sdk", "analytics"}, {"event", name}, {"params", params}});
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties_[name] = value;
}

}  // namespace Sdk
