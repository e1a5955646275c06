#pragma once
// A video that ships with the game: a resource ("XPromo/Mini/cake") backed by a file below
// the assets folder. The player reads it through FFmpeg when it prepares.

#include <filesystem>

#include "engine/core/Resource.h"

namespace Engine {

class VideoClip : public Resource {
public:
    explicit VideoClip(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& FilePath() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace Engine
