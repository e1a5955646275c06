#pragma once
// Copies the install-attribution campaign fields into analytics user properties, once per run.
// It listens to the attribution service from the moment it wakes.

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace Tavi {

struct TaviConversionData {
    std::string source_media;
    std::string source_campaign;
    std::string source_creative_set;
    std::string source_creative;
};

class AttributionCallbacks : public Engine::Behaviour {
public:
    /// The attribution service reported its result.
    void OnAttribution();
    void SetUserProperty();

    const std::optional<TaviConversionData>& Data() const { return taviData; }
    bool AttributionReceived() const { return attributionReceived; }
    bool AttributionPropertiesSet() const { return attributionPropertiesSet; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::optional<TaviConversionData> taviData;
    bool attributionReceived = false;
    bool attributionPropertiesSet = false;
};

}  // namespace Tavi
