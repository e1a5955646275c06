#pragma once
// What the local analytics and social stand-ins received: JSON lines appended to a file in
// the data folder and kept in memory for the state dump.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Sdk {

class EventJournal {
public:
    /// Empty path: memory only.
    void SetFile(const std::filesystem::path& path);
    void Append(nlohmann::ordered_json record);
    std::vector<nlohmann::ordered_json> Records() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<nlohmann::ordered_json> records_;
    std::ofstream file_;
};

}  // namespace Sdk
