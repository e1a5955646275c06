#pragma once
// Opens web and store addresses with the operating system (SDL, never through a shell).
// Only addresses of the allowed schemes are opened; every request is recorded for tests and
// `--dump-state`. Headless runs record without launching anything.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

struct UrlRequest {
    std::string url;
    bool accepted = false;
};

class UrlLauncher {
public:
    static constexpr std::size_t MAX_URL_LENGTH = 2048;

    UrlLauncher();
    ~UrlLauncher();
    UrlLauncher(const UrlLauncher&) = delete;
    UrlLauncher& operator=(const UrlLauncher&) = delete;

    static UrlLauncher& Of(World& world);
    static UrlLauncher& Current();

    /// Validates and opens; false (with a warning) for a refused address or a failed launch.
    bool Open(std::string_view url);
    /// http, https and market are allowed from the start; deep-link schemes are added by
    /// the build configuration ("fb").
    void AllowScheme(std::string scheme);
    bool IsAllowed(std::string_view url) const;

    /// Launching really opens the address; when off, requests are only recorded. Starts on
    /// exactly when SDL's video subsystem is running (a window exists).
    void SetLaunchEnabled(bool enabled) { launchEnabled_ = enabled; }
    bool LaunchEnabled() const { return launchEnabled_; }

    const std::vector<UrlRequest>& Requests() const { return requests_; }

private:
    std::set<std::string, std::less<>> schemes_;
    std::vector<UrlRequest> requests_;
    bool launchEnabled_ = false;
    bool attached_ = false;
    int dumpId_ = 0;
};

}  // namespace Engine
