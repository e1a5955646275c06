#pragma once
// The remote-configuration service as the game sees it: defaults, an asynchronous fetch,
// activation and typed reads. The completion may arrive on a worker thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Sdk {

using ConfigValue = nlohmann::json;

class RemoteConfigService {
public:
    /// `succeeded` is false when nothing could be fetched (no source, no network, bad data).
    using FetchCompletion = std::function<void(bool succeeded)>;

    virtual ~RemoteConfigService() = default;
    virtual void SetDefaults(std::map<std::string, ConfigValue> defaults) = 0;
    virtual void FetchAsync(FetchCompletion onComplete) = 0;
    /// Makes the last fetched values the ones read back; false when there was nothing new.
    virtual bool Activate() = 0;

    /// The active value, else the registered default, else null.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Reads fall back to the registered default, then to the type's zero value.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual std::int64_t GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
};

}  // namespace Sdk
