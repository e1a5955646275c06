#pragma once
// The outbound addresses of this build: the app's store page and the maker's social page.
// They are build settings (CMake cache variables), opened through the engine's launcher.

#include <string>
#include <string_view>

namespace Tavi {

class AppLinks {
public:
    /// The store's application-page prefix followed by this app's identifier.
    static std::string StorePage();
    static std::string_view StorePagePrefix();
    static std::string_view ApplicationId();
    /// The social page inside the social app.
    static std::string_view SocialDeepLink();
    /// The same page on the web.
    static std::string_view SocialWebPage();

    /// Opens an address, allowing the deep link's scheme; false when it was refused.
    static bool Open(std::string_view url);
};

}  // namespace Tavi
