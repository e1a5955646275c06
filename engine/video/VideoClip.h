#pragma once
// A video that ships with the game: a resource ("XPromo/Mini/cake") backed by a file below
// the assets folder. The player reads it through FFmpeg when it prepares.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Resource.h"

namespace Engine {

class VideoClip : public Resource {
public:
    /// Extensions tried, in order, for a resource path without one.
    static constexpr std::string_view EXTENSIONS[] = {".mp4", ".webm", ".mkv", ".avi"};

    explicit VideoClip(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& FilePath() const { return file_; }

    /// The clip of `resourcePath` below `assetsDir`, or null when no such file exists.
    static std::shared_ptr<VideoClip> Load(const std::filesystem::path& assetsDir,
                                           std::string_view resourcePath);

private:
    std::filesystem::path file_;
};

}  // namespace Engine
