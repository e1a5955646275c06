/*
 * Completes initialisation within the call and journals app events, leaving out an absent sum or
 * empty parameters.
 */
#include "sdk/LocalSocial.h"

namespace Sdk {

void LocalSocial::Init(std::function<void()> onInitialized) {
    // Set before the callback, so that IsInitialized() is already true inside it.
    initialized_ = true;
    if (onInitialized)
        onInitialized();
}

void LocalSocial::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                              const std::map<std::string, std::string>& parameters) {
    nlohmann::ordered_json record{{"sdk", "social"}, {"event", name}};
    if (valueToSum)
        record["valueToSum"] = *valueToSum;
    if (!parameters.empty())
        record["params"] = parameters;
    journal_.Append(std::move(record));
}

}  // namespace Sdk
