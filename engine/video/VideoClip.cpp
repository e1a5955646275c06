/*
 * Finds the file behind a resource path and wraps it in a clip, without opening the video itself.
 * An unacceptable path and a missing file both give null.
 */
#include "engine/video/VideoClip.h"

#include <system_error>

namespace Engine {

namespace {

// Resource paths are relative and never climb out of the assets folder.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    // Whole components are compared, so "a..b" passes while "a/../b" does not.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}

bool IsFile(const std::filesystem::path& path) {
    // With an error code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::shared_ptr<VideoClip> VideoClip::Load(const std::filesystem::path& assetsDir,
                                           std::string_view resourcePath) {
    if (!IsSafeResourcePath(resourcePath))
        return nullptr;
    const std::filesystem::path base = assetsDir / std::filesystem::path(resourcePath);
    std::filesystem::path found;
    if (base.has_extension() && IsFile(base)) {
        found = base;
    } else {
        for (std::string_view ext : EXTENSIONS) {
            std::filesystem::path candidate = base;
            // Appends to the name and replaces nothing: "cake.v2" keeps its ".v2". The first match
            // in EXTENSIONS wins.
            candidate += ext;
            if (IsFile(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    if (found.empty())
        return nullptr;
    auto clip = std::make_shared<VideoClip>(found);
    clip->SetResourcePath(std::string(resourcePath));
    return clip;
}

}  // namespace Engine
