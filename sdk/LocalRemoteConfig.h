#pragma once
// Remote configuration from a JSON document: a file path (read and completed on a worker
// thread, as the real service may, as a job of the current world's main-thread dispatcher) or
// an http(s) address (completed on the main thread).

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "sdk/RemoteConfigService.h"

namespace Sdk {

class LocalRemoteConfig : public RemoteConfigService {
public:
    struct Settings {
        /// File path or http(s) address of a JSON object of key -> value; empty: no source.
        std::string source;
        bool networkEnabled = true;
        double timeoutSeconds = 10.0;
    };

    explicit LocalRemoteConfig(Settings settings);
    ~LocalRemoteConfig() override;

    void SetDefaults(std::map<std::string, ConfigValue> defaults) override;
    void FetchAsync(FetchCompletion onComplete) override;
    bool Activate() override;
    ConfigValue GetValue(const std::string& key) const override { return Lookup(key); }
    std::string GetString(const std::string& key) const override;
    std::int64_t GetLong(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;

    /// Blocks until a running fetch has completed (tests, shutdown).
    void WaitForFetch();
    /// What the worker of a file fetch does, on the calling thread: reads the file and keeps
    /// its document for Activate. False, with the reason, when there is none or it is refused.
    bool FetchNow(std::string& error);

private:
    bool ReadSource(std::string& body, std::string& error) const;
    bool Store(const std::string& body, std::string& error);
    static void Finish(bool ok, const std::string& error, const FetchCompletion& onComplete);
    ConfigValue Lookup(const std::string& key) const;

    Settings settings_;
    mutable std::mutex mutex_;
    std::map<std::string, ConfigValue> defaults_;
    std::map<std::string, ConfigValue> fetched_;
    std::map<std::string, ConfigValue> active_;
    bool hasFetched_ = false;
    std::thread worker_;
};

}  // namespace Sdk
