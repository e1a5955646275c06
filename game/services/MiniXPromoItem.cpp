/*
 * Decides whether a promoted app's video can be played, and fetches it if not. An item is built by
 * FromJson, then Init must run exactly once: it checks the file name and turns it into a resource
 * or cache path. A downloaded video is paired with a small version file and counts as current only
 * if both exist and the recorded version is no older than the item's. Download replaces that pair
 * and reports the availability through its callback.
 */
#include "game/services/MiniXPromoItem.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebClient.h"

namespace Tavi {

namespace {

constexpr std::size_t MAX_VERSION_FILE_BYTES = 32;

std::string TextMember(const nlohmann::json& json, const char* name) {
    const auto found = json.find(name);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int IntMember(const nlohmann::json& json, const char* name) {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_number_integer())
        return 0;
    const auto value = found->get<long long>();
    // Clamping before the cast keeps a large number from wrapping: 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// The whole text, surrounding white space aside, as one decimal number.
std::optional<long long> ReadNumber(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // Empty or blank text has no first character to find; past this check, last is a valid
    // position too.
    if (first == std::string::npos)
        return std::nullopt;
    text = text.substr(first, last - first + 1);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

bool MiniXPromoItem::IsBareFileName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", and the character test below rules out
    // slashes, so "a_1.mp4" passes and "../a.mp4" does not.
    if (name.empty() || name.size() > MAX_FILE_NAME || name.front() == '.')
        return false;
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter))
        return false;
    // The cache's own files are never a video's.
    if (name == "Config.json" || name.ends_with(VERSION_EXTENSION))
        return false;
    return true;
}

MiniXPromoItem MiniXPromoItem::FromJson(const nlohmann::json& json) {
    MiniXPromoItem item;
    item.id = TextMember(json, "id");
    item.packageName = TextMember(json, "packageName");
    item.storeUrl = TextMember(json, "storeUrl");
    item.file = TextMember(json, "file");
    item.videoUrl = TextMember(json, "videoUrl");
    item.title = TextMember(json, "title");
    item.incentiveText = TextMember(json, "incentiveText");
    item.version = IntMember(json, "version");
    return item;
}

void MiniXPromoItem::Init(const std::filesystem::path& directory) {
    // A name with a folder in it could reach outside the cache or the promotion's resources.
    safeName = IsBareFileName(file);
    if (!safeName) {
        Engine::Log::Warning("MiniXPromo: item '" + id + "' names no plain video file; skipped");
        available = false;
        return;
    }
    if (Embbeded()) {
        // The bare name is overwritten with the resolved one, so a second Init would find a slash
        // in it and mark the item as unusable.
        file = std::string(RESOURCE_FOLDER) + file;
        available = true;
        return;
    }
    file = (directory / file).string();
    versionFile = file + std::string(VERSION_EXTENSION);
    available = CachedCopyIsCurrent();
}

bool MiniXPromoItem::CachedCopyIsCurrent() const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) ||
        !std::filesystem::is_regular_file(versionFile, error))
        return false;
    const Engine::Files::ReadResult read =
        Engine::Files::ReadWholeFile(versionFile, MAX_VERSION_FILE_BYTES);
    if (read.status != Engine::Files::ReadStatus::Ok)
        return false;
    const std::optional<long long> cached = ReadNumber(read.contents);
    // A newer cached copy is accepted as well: a recorded 4 serves version 3, while a recorded 2
    // does not.
    return cached && *cached >= version;
}

Engine::Routine MiniXPromoItem::Download(std::function<void(bool)> onComplete,
                                         MiniXPromoLimits limits) {
    // There is nothing to fetch for these items, yet the callback still runs so that the waiting
    // caller gets its answer.
    if (!safeName || Embbeded()) {
        if (onComplete)
            onComplete(available);
        co_return;
    }
    // The old mark goes first: if the transfer or a write then fails, the next run finds no
    // version file and does not take the old video for the new one.
    RemoveQuietly(versionFile);
    const Engine::WebRequestOptions options{.timeoutSeconds = limits.videoTimeoutSeconds,
                                            .maxBodyBytes = limits.videoMaxBytes};
    auto request = Engine::WebClient::Current().Get(videoUrl, {}, options);
    // Named: GCC 12 destroys a temporary awaiter holding captures too early.
    const Engine::WaitUntil answered{[request] { return request->IsDone(); }};
    co_await answered;
    if (request->Succeeded()) {
        // The video first, so a version file never vouches for a video that is not there.
        const bool written =
            Engine::Files::WriteAtomically(file, request->Text()).ok &&
            Engine::Files::WriteAtomically(versionFile, std::to_string(version)).ok;
        if (written)
            available = true;
    } else {
        Engine::Log::Warning("MiniXPromo: video of '" + id +
                             "' not downloaded: " + request->ErrorText());
    }
    // Reached after success and failure alike; after a failure, available keeps the value it had
    // before.
    if (onComplete)
        onComplete(available);
}

}  // namespace Tavi
