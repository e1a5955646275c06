#pragma once
// What a resource loader gets: the resource path it was asked for and the file behind it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

struct ResourceFile {
    std::string path;            // "Levels/L01"
    std::filesystem::path file;  // <assets>/Levels/L01.json
    std::string displayName;     // "Levels/L01.json", for warnings

    /// The largest content file: a video or a texture atlas.
    static constexpr std::size_t MAX_BYTES = 256u << 20;

    /// The whole file, or nothing when it cannot be read (a warning unless it is missing).
    std::optional<std::string> ReadAll() const;
};

}  // namespace Engine
