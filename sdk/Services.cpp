#include "sdk/Services.h"

#include "engine/platform/AppOptions.h"
#include "engine/platform/DataFolder.h"

namespace Sdk {
namespace {
std::unique_ptr<Services>& Holder() {
    static auto services = std::make_unique<Services>();
    return services;
}
}  // namespace

Services& Services::Get() {
    return *Holder();
}
void Services::Reset() {
    Holder() = std::make_unique<Services>();
}

void Services::Configure(const Engine::AppOptions& options) {
    auto services = std::make_unique<Services>();
    services->remoteConfig = std::make_unique<LocalRemoteConfig>(LocalRemoteConfig::Settings{
        .source = options.remoteConfig, .networkEnabled = !options.networkOff});
    LocalAds::Settings ads;
    ads.seed = options.seed;
    services->ads = std::make_unique<LocalAds>(
        ads, LocalAds::Overrides{.loadDelaySeconds = options.adLoadDelay,
                                 .fillRate = options.adFillRate,
                                 .showFailureRate = options.adFailureRate,
                                 .autoCloseSeconds = options.adAutoClose});
    const std::filesystem::path folder = Engine::DataFolder::Path();
    services->analytics->Journal().SetFile(folder / "analytics.jsonl");
    services->social->Journal().SetFile(folder / "social.jsonl");
    Holder() = std::move(services);
}

}  // namespace Sdk
