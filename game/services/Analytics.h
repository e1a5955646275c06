#pragma once
// The one way every part of the game reports an event: to the analytics service once the
// remote services are confirmed, and to the social service once it is initialised. Events
// that come earlier wait in order.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/Singleton.h"
#include "sdk/AnalyticsService.h"

namespace Tavi {

struct PendingAnalyticsEvent {
    std::string name;
    std::vector<Sdk::AnalyticsParameter> parameters;
};

struct PendingSocialEvent {
    std::string name;
    std::optional<std::map<std::string, std::string>> parameters;
};

class Analytics : public Singleton<Analytics> {
public:
    ~Analytics() override;

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& paramName,
                  const std::string& paramValue);

    std::size_t PendingAnalyticsCount() const { return pendingAnalyticsEvents.size(); }
    std::size_t PendingSocialCount() const { return pendingSocialEvents.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void SendToAnalytics(const PendingAnalyticsEvent& event);
    static bool AnalyticsReady();
    static bool SocialReady();

    std::deque<PendingAnalyticsEvent> pendingAnalyticsEvents;
    std::deque<PendingSocialEvent> pendingSocialEvents;
    int analyticsDumpId = 0;
    int userPropertiesDumpId = 0;
};

}  // namespace Tavi
