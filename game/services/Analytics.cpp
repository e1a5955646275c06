#include "game/services/Analytics.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/framework/GameManager.h"
#include "sdk/Services.h"

namespace Tavi {

bool Analytics::AnalyticsReady() {
    return GameManager::RemoteServicesOK();
}
bool Analytics::SocialReady() {
    return Sdk::Services::Get().social->IsInitialized();
}

void Analytics::SendToAnalytics(const PendingAnalyticsEvent& event) {
    try {
        Sdk::Services::Get().analytics->LogEvent(event.name, event.parameters);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Analytics SDK: ") + e.what());
    }
}

void Analytics::LogEvent(const std::string& name) {
    PendingAnalyticsEvent event{name, {}};
    if (AnalyticsReady()) {
        SendToAnalytics(event);
    } else {
        pendingAnalyticsEvents.push_back(std::move(event));
    }
    if (SocialReady()) {
        Sdk::Services::Get().social->LogAppEvent(name);
    } else {
        pendingSocialEvents.push_back({name, std::nullopt});
    }
}

void Analytics::LogEvent(const std::string& name, const std::string& paramName,
                         const std::string& paramValue) {
    PendingAnalyticsEvent event{name, {{paramName, paramValue}}};
    if (AnalyticsReady()) {
        SendToAnalytics(event);
    } else {
        pendingAnalyticsEvents.push_back(std::move(event));
    }
    std::map<std::string, std::string> parameters{{paramName, paramValue}};
    if (SocialReady()) {
        Sdk::Services::Get().social->LogAppEvent(name, 1.0f, parameters);
    } else {
        pendingSocialEvents.push_back({name, std::move(parameters)});
    }
}

void Analytics::Update() {
    if (AnalyticsReady()) {
        while (!pendingAnalyticsEvents.empty()) {
            const PendingAnalyticsEvent event = std::move(pendingAnalyticsEvents.front());
            pendingAnalyticsEvents.pop_front();
            SendToAnalytics(event);
        }
    }
    if (SocialReady()) {
        while (!pendingSocialEvents.empty()) {
            const PendingSocialEvent event = std::move(pendingSocialEvents.front());
            pendingSocialEvents.pop_front();
            Sdk::Services::Get().social->LogAppEvent(
                event.name, 1.0f, event.parameters.value_or(std::map<std::string, std::string>{}));
        }
    }
}

}  // namespace Tavi
