#pragma once
// Sections of the `--dump-state` document. Each subsystem registers a provider under its
// section name; the dump collects them in registration order.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class StateDump {
public:
    using Provider = std::function<nlohmann::ordered_json()>;

    /// Replaces an earlier provider of the same section. Returns an id for Remove.
    static int Register(const std::string& section, Provider provider);
    static void Remove(int id);
    static nlohmann::ordered_json Collect();
    /// Writes the collected document; false (with a warning) when the file cannot be written.
    static bool WriteTo(const std::string& path);
};

}  // namespace Engine
