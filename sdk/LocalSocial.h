#pragma once

#include "sdk/EventJournal.h"
#include "sdk/SocialService.h"

namespace Sdk {

/// Becomes initialised on the call to Init and records app events.
class LocalSocial : public SocialService {
public:
    void Init(std::function<void()> onInitialized = {}) override;
    bool IsInitialized() const override { return initialized_; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const std::map<std::string, std::string>& parameters = {}) override;

    EventJournal& Journal() { return journal_; }

private:
    EventJournal journal_;
    bool initialized_ = false;
};

}  // namespace Sdk
