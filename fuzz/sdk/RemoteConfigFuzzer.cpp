// The remote configuration on arbitrary documents, read from a file as the game's fetch worker
// reads it: a document is taken whole or refused, and every value taken reads back as it was
// sent. The file lives in memory and is read on this thread: a file on disk and a worker
// started and joined for every input cost milliseconds on a busy machine, a hundred times the
// parse being fuzzed.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/BoundedJson.h"
#include "fuzz/support/QuietLog.h"
#include "sdk/LocalRemoteConfig.h"

namespace {

int DocumentFile() {
    static const int fd = [] {
        const int made = ::memfd_create("remote-config", MFD_CLOEXEC);
        if (made < 0) {
            std::perror("remote_config_fuzzer: memfd_create");
            std::abort();
        }
        return made;
    }();
    return fd;
}

// A path the game's file reader opens like any other, with its type and size checks.
const std::string& DocumentPath() {
    static const std::string path = "/proc/self/fd/" + std::to_string(DocumentFile());
    return path;
}

void WriteDocument(std::string_view text) {
    const int fd = DocumentFile();
    if (::ftruncate(fd, 0) != 0)
        std::abort();
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written =
            ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (written <= 0)
            std::abort();
        done += static_cast<std::size_t>(written);
    }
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
    WriteDocument(text);

    Sdk::LocalRemoteConfig config({.source = DocumentPath()});
    config.SetDefaults({{"fallback", 1}});
    std::string why;
    const bool fetched = config.FetchNow(why);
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
