/*
 * Checks addresses against a set of allowed schemes and hands the accepted ones to SDL. Open()
 * runs the check, records the request with its verdict, and launches only if launching is enabled.
 * The launcher is kept per world, and the first Of() call registers its request list with the
 * state dump until the destructor removes it.
 */
#include "engine/platform/UrlLauncher.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsSchemeCharacter(unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

// Anything a launcher or a receiving app could read as a second argument, a new line or an
// option is refused outright; a valid address never needs it.
bool HasUnsafeCharacters(std::string_view url) {
    // The bytes are compared as unsigned char; as negative values, those of UTF-8 text would all
    // fall under the 0x20 limit and be refused.
    return std::any_of(url.begin(), url.end(), [](unsigned char c) {
        return c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`';
    });
}

// Returns a view into the given text, empty when there is no scheme: no colon, a colon at the
// start, a first character that is not a letter, or an illegal character before the colon.
std::string_view SchemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    const std::string_view scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(),
                     [](unsigned char c) { return IsSchemeCharacter(c); }))
        return {};
    return scheme;
}

}  // namespace

UrlLauncher::UrlLauncher() : schemes_{"http", "https", "market"} {
    // Read once here, so video started later does not turn launching on.
    launchEnabled_ = SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

UrlLauncher::~UrlLauncher() {
    if (dumpId_ != 0)
        StateDump::Remove(dumpId_);
}

UrlLauncher& UrlLauncher::Of(World& world) {
    UrlLauncher& launcher = world.StateOf<UrlLauncher>();
    if (!launcher.attached_) {
        launcher.attached_ = true;
        launcher.dumpId_ = StateDump::Register("openedUrls", [&launcher] {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const UrlRequest& r : launcher.requests_)
                list.push_back({{"url", r.url}, {"accepted", r.accepted}});
            return list;
        });
    }
    return launcher;
}

UrlLauncher& UrlLauncher::Current() {
    return Of(World::Current());
}

void UrlLauncher::AllowScheme(std::string scheme) {
    // Stored in lower case because IsAllowed() lowers the scheme before looking it up.
    schemes_.insert(Lowered(scheme));
}

bool UrlLauncher::IsAllowed(std::string_view url) const {
    if (url.empty() || url.size() > MAX_URL_LENGTH || HasUnsafeCharacters(url))
        return false;
    const std::string scheme = Lowered(SchemeOf(url));
    if (scheme.empty() || !schemes_.contains(scheme))
        return false;
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
    return !rest.empty();
}

bool UrlLauncher::Open(std::string_view url) {
    const bool allowed = IsAllowed(url);
    // Recorded before the launch, so accepted tells that the check passed, not that the opener
    // started.
    requests_.push_back({std::string(url), allowed});
    if (!allowed) {
        Log::Warning("Refused to open the address \"" + std::string(url.substr(0, 200)) + "\"");
        return false;
    }
    if (!launchEnabled_)
        return true;
    // SDL starts the desktop's opener directly with the address as one argument.
    if (SDL_OpenURL(requests_.back().url.c_str()) != 0) {
        Log::Warning(std::string("Could not open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Engine
