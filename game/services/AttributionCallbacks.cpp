/*
 * Turns the attribution service's JSON report into analytics user properties. The service's
 * callback runs OnAttribution, which parses and stores the fields and raises attributionReceived.
 * Update keeps checking until the remote services are confirmed as well, then SetUserProperty
 * sends the fields and sets the flag that stops Update from sending again. The report and the
 * services may therefore become ready in either order.
 */
#include "game/services/AttributionCallbacks.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/framework/GameManager.h"
#include "sdk/Services.h"

namespace Tavi {
namespace {

// Values may be strings or numbers; both are copied as text.
bool CopyText(const nlohmann::json& result, const char* key, std::string& into) {
    // A missing key counts as success and leaves the field empty, whereas a null, an object or an
    // array returns false.
    if (!result.contains(key))
        return true;
    const nlohmann::json& value = result.at(key);
    if (value.is_string()) {
        into = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
        // dump() writes the JSON form, so 42 becomes "42" and true becomes "true".
        into = value.dump();
    } else {
        return false;
    }
    return true;
}

}  // namespace

void AttributionCallbacks::Awake() {
    Sdk::Services::Get().attribution->Start([self = Engine::Ref<AttributionCallbacks>(this)] {
        if (self)
            self->OnAttribution();
    });
}

void AttributionCallbacks::OnAttribution() {
    const std::string& text = Sdk::Services::Get().attribution->GetAttributionData();
    if (text.empty())
        return;
    std::string error;
    const nlohmann::json result =
        Engine::BoundedJson::Parse<nlohmann::json>(text, error).value_or(nlohmann::json());
    if (!result.is_object())
        return;
    taviData = TaviConversionData{};
    // The chain stops at the first field of a wrong type; attributionReceived is then left as it
    // was, so such a report triggers no send by itself.
    const bool copied = CopyText(result, "campaign", taviData->source_campaign) &&
                        CopyText(result, "network", taviData->source_media) &&
                        CopyText(result, "creative_id", taviData->source_creative) &&
                        CopyText(result, "creative", taviData->source_creative_set);
    if (copied)
        attributionReceived = true;
}

void AttributionCallbacks::Update() {
    if (GameManager::RemoteServicesOK() && taviData && attributionReceived &&
        !attributionPropertiesSet) {
        SetUserProperty();
    }
}

void AttributionCallbacks::SetUserProperty() {
    if (!taviData)
        return;
    Sdk::AnalyticsService& analytics = *Sdk::Services::Get().analytics;
    analytics.SetUserProperty("source_media", taviData->source_media);
    analytics.SetUserProperty("source_campaign", taviData->source_campaign);
    analytics.SetUserProperty("source_creative", taviData->source_creative);
    analytics.SetUserProperty("source_creative_set", taviData->source_creative_set);
    attributionPropertiesSet = true;
    Engine::Log::Error("attribution media source: " + taviData->source_media);
}

}  // namespace Tavi
