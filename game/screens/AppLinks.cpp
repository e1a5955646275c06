/*
 * Hands out the build's link settings as strings and opens addresses through the engine's
 * launcher.
 */
#include "game/screens/AppLinks.h"

#include "engine/platform/UrlLauncher.h"

namespace Tavi {

std::string AppLinks::StorePage() {
    return std::string(StorePagePrefix()) + std::string(ApplicationId());
}

std::string_view AppLinks::StorePagePrefix() {
    return FROSTING_STORE_PAGE_PREFIX;
}

std::string_view AppLinks::ApplicationId() {
    return FROSTING_APPLICATION_ID;
}

std::string_view AppLinks::SocialDeepLink() {
    return FROSTING_SOCIAL_DEEP_LINK;
}

std::string_view AppLinks::SocialWebPage() {
    return FROSTING_SOCIAL_WEB_PAGE;
}

bool AppLinks::Open(std::string_view url) {
    Engine::UrlLauncher& launcher = Engine::UrlLauncher::Current();
    const std::string_view deepLink = SocialDeepLink();
    // The scheme is the part before the colon, so "abc:page" allows "abc". A deep link without a
    // colon allows nothing extra, and the address still goes to the launcher.
    if (const auto colon = deepLink.find(':'); colon != std::string_view::npos)
        launcher.AllowScheme(std::string(deepLink.substr(0, colon)));
    return launcher.Open(url);
}

}  // namespace Tavi
