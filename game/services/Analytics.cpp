/*
 * Sends each event to two services, the analytics SDK and the social SDK, which become ready
 * independently. An event goes straight to a service that is ready and otherwise waits in that
 * service's own queue, so one slow service does not hold back the other. Update checks readiness
 * every frame and empties the queues in the order the events were logged.
 */
#include "game/services/Analytics.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "game/framework/GameManager.h"
#include "sdk/Services.h"

namespace Tavi {

Analytics::~Analytics() {
    // An id of zero was never registered and is skipped.
    for (const int id : {analyticsDumpId, userPropertiesDumpId}) {
        if (id != 0)
            Engine::StateDump::Remove(id);
    }
}

// What the services received, from their journals, and what still waits here.
void Analytics::Awake() {
    Engine::Ref<Analytics> self = this;
    // The journals belong to the services, so they can still be listed when the Ref no longer
    // resolves; the pending counts then read 0.
    analyticsDumpId = Engine::StateDump::Register("analytics", [self] {
        Sdk::Services& services = Sdk::Services::Get();
        return nlohmann::ordered_json{
            {"events", services.analytics->Journal().Records()},
            {"social", services.social->Journal().Records()},
            {"pendingAnalytics", self ? self->PendingAnalyticsCount() : 0},
            {"pendingSocial", self ? self->PendingSocialCount() : 0}};
    });
    userPropertiesDumpId = Engine::StateDump::Register("userProperties", [] {
        const Sdk::LocalAnalytics& analytics = *Sdk::Services::Get().analytics;
        return nlohmann::ordered_json{{"userId", analytics.UserId()},
                                      {"properties", analytics.UserProperties()}};
    });
}

bool Analytics::AnalyticsReady() {
    return GameManager::RemoteServicesOK();
}
bool Analytics::SocialReady() {
    return Sdk::Services::Get().social->IsInitialized();
}

// An exception from the SDK is logged and goes no further, so the game code that reported the
// event carries on and Update can continue with the rest of its queue. The failed event is not
// queued again.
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
        // nullopt marks an event logged without parameters; Update turns it into an empty map when
        // sending.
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
    // The social service gets its own copy of the parameter, since the event above may already
    // have been moved into the queue.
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
            // Taken out before pop_front, which destroys the queue's element.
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
