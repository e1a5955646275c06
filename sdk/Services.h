#pragma once
// The SDK stand-ins in force. The app configures them at start; tests swap them.

#include <memory>

#include "sdk/AttributionService.h"
#include "sdk/DependencyChecker.h"
#include "sdk/LocalAds.h"
#include "sdk/LocalAnalytics.h"
#include "sdk/LocalRemoteConfig.h"
#include "sdk/LocalSocial.h"

namespace Sdk {

struct Services {
    std::unique_ptr<LocalRemoteConfig> remoteConfig =
        std::make_unique<LocalRemoteConfig>(LocalRemoteConfig::Settings{});
    std::unique_ptr<LocalAnalytics> analytics = std::make_unique<LocalAnalytics>();
    std::unique_ptr<LocalSocial> social = std::make_unique<LocalSocial>();
    std::unique_ptr<DependencyChecker> dependencies = std::make_unique<DependencyChecker>();
    std::unique_ptr<AttributionService> attribution = std::make_unique<AttributionService>();
    std::unique_ptr<LocalAds> ads = std::make_unique<LocalAds>();

    static Services& Get();
    /// Fresh stand-ins (tests).
    static void Reset();
};

}  // namespace Sdk
