/*
 * Holds the analytics state behind the service interface and gives it back through accessors.
 */
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "sdk/AnalyticsService.h"
#include "sdk/EventJournal.h"

namespace Sdk {

/// Records events while collection is enabled; can be told to fail like a broken binding.
class LocalAnalytics : public AnalyticsService {
public:
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters = {}) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& id) override { userId_ = id; }

    bool CollectionEnabled() const { return collectionEnabled_; }
    const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }
    const std::string& UserId() const { return userId_; }
    // A mutable reference, so callers can change the journal too; it lives as long as this object.
    EventJournal& Journal() { return journal_; }
    // While set, LogEvent throws std::runtime_error; user properties and the id can still be
    // stored.
    void SetFailing(bool failing) { failing_ = failing; }

private:
    EventJournal journal_;
    std::map<std::string, std::string> userProperties_;
    std::string userId_;
    // Off at first, so events are dropped until collection is enabled.
    bool collectionEnabled_ = false;
    bool failing_ = false;
};

}  // namespace Sdk
