/*
 * Tests addresses by their text alone, without resolving or fully parsing them, and maps each web
 * error to a fixed log text. WebClient uses these tests to refuse a request up front and to choose
 * which protocols a redirect may use.
 */
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace Engine::WebAddress {
namespace {

bool HasWebScheme(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

bool HasControlCharacters(std::string_view url) {
    return std::any_of(url.begin(), url.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; });
}

}  // namespace

bool IsFetchable(std::string_view url) {
    return HasWebScheme(url) && !HasControlCharacters(url);
}

bool IsHttps(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    // The length is tested first because std::equal reads as many characters from url as SCHEME
    // has. Only the url side is lowered, so SCHEME must stay in lower case.
    return url.size() >= SCHEME.size() &&
           std::equal(SCHEME.begin(), SCHEME.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string DescribeError(WebError error) {
    // There is no default case, so compilers can warn when a new error has no text; the return
    // after the switch covers values outside the enum.
    switch (error) {
        case WebError::None:
            return {};
        case WebError::HttpStatus:
            return "HTTP error status";
        case WebError::NetworkOff:
            return "Network is off";
        case WebError::InvalidUrl:
            return "Invalid address";
        case WebError::Connect:
            return "Cannot connect to destination host";
        case WebError::Timeout:
            return "Request timeout";
        case WebError::Tls:
            return "Unable to verify the server's certificate";
        case WebError::Truncated:
            return "Response body was cut short";
        case WebError::TooLarge:
            return "Response body is too large";
        case WebError::Aborted:
            return "Request aborted";
        case WebError::Other:
            return "Network error";
    }
    return "Network error";
}

}  // namespace Engine::WebAddress
