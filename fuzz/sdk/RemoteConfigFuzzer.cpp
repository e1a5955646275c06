// The remote configuration on arbitrary documents, read from a file on its worker as the game
// does: a document is taken whole or refused, and every value taken reads back as it was sent.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/BoundedJson.h"
#include "fuzz/support/QuietLog.h"
#include "sdk/LocalRemoteConfig.h"

namespace {

const std::filesystem::path& DocumentPath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("frosting-remote-fuzz-" + std::to_string(::getpid()) + ".json");
    return path;
}

void ReadEveryWay(const Sdk::LocalRemoteConfig& config, const std::string& key) {
    (void)config.GetString(key);
    (void)config.GetLong(key);
    (void)config.GetDouble(key);
    (void)config.GetBool(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::ofstream(DocumentPath(), std::ios::binary | std::ios::trunc) << text;

    Sdk::LocalRemoteConfig config({.source = DocumentPath().string()});
    config.SetDefaults({{"fallback", 1}});
    bool fetched = false;
    config.FetchAsync([&fetched](bool ok) { fetched = ok; });
    config.WaitForFetch();
    const bool activated = config.Activate();
    if (activated != fetched)
        __builtin_trap();

    std::string error;
    const auto expected = Engine::BoundedJson::Parse<Sdk::ConfigValue>(text, error);
    const bool acceptable = expected && expected->is_object() && size <= (1u << 20);
    if (fetched != acceptable)
        __builtin_trap();
    if (!fetched) {
        if (config.GetLong("fallback") != 1)
            __builtin_trap();
        return 0;
    }
    for (const auto& [key, value] : expected->items()) {
        if (config.GetValue(key) != value)
            __builtin_trap();
        ReadEveryWay(config, key);
    }
    return 0;
}
