#pragma once
// The analytics service: named events with text parameters, user properties and a user id.

#include <string>
#include <utility>
#include <vector>

namespace Sdk {

struct AnalyticsParameter {
    std::string name;
    std::string value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// May throw, as a real service's binding may; callers catch.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters = {}) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
};

}  // namespace Sdk
