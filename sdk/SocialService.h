#pragma once
// The social service: initialisation and app events with an optional value to sum.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Sdk {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual void Init(std::function<void()> onInitialized = {}) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LogAppEvent(const std::string& name,
                             std::optional<float> valueToSum = std::nullopt,
                             const std::map<std::string, std::string>& parameters = {}) = 0;
};

}  // namespace Sdk
