#pragma once
// Web GET requests on one worker thread (libcurl, many transfers at once). Completions are
// handed to the main thread through a MainThreadDispatcher, each request as one of its jobs (a
// deterministic world waits for it in the next frame). TLS certificates and host names are
// always verified; only http and https addresses are fetched.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/WebRequest.h"

namespace Engine {

class MainThreadDispatcher;
class World;

class WebClient {
public:
    using Completion = std::function<void(WebRequest&)>;

    explicit WebClient(std::shared_ptr<MainThreadDispatcher> dispatcher);
    /// Stops the worker; transfers still running are dropped and never complete.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The client of `world`, completing in its input phase (main thread, created on first use).
    static WebClient& Of(World& world);
    static WebClient& Current();

    /// Starts a GET; `onComplete` runs on the main thread after the request is done. Bad
    /// addresses and a disabled network fail the same way, on a later frame.
    std::shared_ptr<WebRequest> Get(std::string url, Completion onComplete = {},
                                    WebRequestOptions options = {});

    /// With the network off (`--network off`) every request fails with NetworkOff.
    void SetNetworkEnabled(bool enabled) { networkEnabled_ = enabled; }
    bool NetworkEnabled() const { return networkEnabled_; }
    /// Requests started and not yet handed to the main thread.
    std::size_t InFlightCount() const;

private:
    class Worker;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    std::unique_ptr<Worker> worker_;
    bool networkEnabled_ = true;
};

}  // namespace Engine
