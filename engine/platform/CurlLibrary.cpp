/*
 * Loads libcurl at run time and hands out a table of its functions. Open does the work on first
 * use and caches the outcome, which Load reports as a pointer or an error and Api returns
 * directly.
 */
#include "engine/platform/CurlLibrary.h"

#include <type_traits>

#include "engine/platform/SharedLibrary.h"

namespace Engine::Curl {
namespace {
// The soname of libcurl's one stable ABI.
constexpr const char* FILE_NAME = "libcurl.so.4";

// Keeps the library next to the pointers into it, so they live equally long. An empty error means
// success.
struct Loaded {
    SharedLibrary library;
    Functions functions;
    std::string error;
};

Loaded& Open() {
    // A function-local static is initialised once, even with several threads calling. A failure is
    // kept too, so later calls do not try again.
    static Loaded loaded = [] {
        Loaded l;
        std::string why;
        l.library = SharedLibrary::OpenFile(FILE_NAME, why);
        if (!l.library.IsOpen()) {
            l.error = "web requests are not available: " + why;
            return l;
        }
        Functions& api = l.functions;
        const auto Bind = [&l](auto& slot, const char* name) {
            l.library.Bind(slot, name, l.error);
        };
        Bind(api.curl_easy_cleanup, "curl_easy_cleanup");
        Bind(api.curl_easy_getinfo, "curl_easy_getinfo");
        Bind(api.curl_easy_init, "curl_easy_init");
        Bind(api.curl_easy_setopt, "curl_easy_setopt");
        Bind(api.curl_global_init, "curl_global_init");
        Bind(api.curl_multi_add_handle, "curl_multi_add_handle");
        Bind(api.curl_multi_cleanup, "curl_multi_cleanup");
        Bind(api.curl_multi_info_read, "curl_multi_info_read");
        Bind(api.curl_multi_init, "curl_multi_init");
        Bind(api.curl_multi_perform, "curl_multi_perform");
        Bind(api.curl_multi_poll, "curl_multi_poll");
        Bind(api.curl_multi_remove_handle, "curl_multi_remove_handle");
        Bind(api.curl_multi_wakeup, "curl_multi_wakeup");
        // Runs only if no binding reported an error, since curl_global_init itself might be the
        // missing one.
        if (l.error.empty())
            api.curl_global_init(CURL_GLOBAL_DEFAULT);
        return l;
    }();
    return loaded;
}
}  // namespace

const Functions* Load(std::string& error) {
    Loaded& loaded = Open();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

// Does not report errors, so call it only after Load has returned a table.
const Functions& Api() {
    return Open().functions;
}

}  // namespace Engine::Curl
