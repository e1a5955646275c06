#pragma once
// One promoted app of the cross-promotion list: its store address, its widget texts and its
// video, which either ships with the game or is downloaded once into the cache folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Routine.h"

namespace Tavi {

/// Bounds of the downloads; a body past its size or a transfer past its time is dropped.
struct MiniXPromoLimits {
    double configTimeoutSeconds = 10.0;
    std::size_t configMaxBytes = 256u * 1024u;
    double videoTimeoutSeconds = 30.0;
    std::size_t videoMaxBytes = 8u * 1024u * 1024u;
};

class MiniXPromoItem {
public:
    static constexpr std::string_view RESOURCE_FOLDER = "XPromo/Mini/";
    static constexpr std::string_view VERSION_EXTENSION = ".version";
    static constexpr std::size_t MAX_FILE_NAME = 96;

    /// A plain file name the cache may hold: letters, digits, '.', '_' and '-', not starting
    /// with a dot, no longer than MAX_FILE_NAME, and not a name the cache uses for itself.
    static bool IsBareFileName(std::string_view name);
    /// Members missing or of another type keep their defaults.
    static MiniXPromoItem FromJson(const nlohmann::json& json);

    /// Resolves `file` (a resource below RESOURCE_FOLDER, or a path in `directory`) and
    /// decides whether the video can be played now.
    void Init(const std::filesystem::path& directory);
    /// Fetches the video into the cache; `onComplete` receives the availability.
    Engine::Routine Download(std::function<void(bool)> onComplete, MiniXPromoLimits limits);

    bool Embbeded() const { return videoUrl.empty(); }
    bool Available() const { return available; }
    /// Whether `file` was a name this item may use (checked by Init).
    bool SafeName() const { return safeName; }
    const std::string& VersionFile() const { return versionFile; }

    std::string id;
    std::string packageName;
    std::string storeUrl;
    std::string file;
    std::string videoUrl;
    std::string title;
    std::string incentiveText;
    int version = 0;

private:
    bool CachedCopyIsCurrent() const;

    std::string versionFile;
    bool available = false;
    bool safeName = false;
};

}  // namespace Tavi
