/*
 * Lists the folders where assets may lie, in order of preference, and picks the first that holds
 * the marker file.
 */
#include "engine/platform/AssetsFolder.h"

#include <system_error>

namespace Engine {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& path) {
    std::error_code error;
    // The error_code overload makes an unreadable path count as no file instead of throwing.
    return fs::is_regular_file(path, error);
}

bool IsSourceTree(const fs::path& folder) {
    std::error_code error;
    return IsFile(folder / "CMakeLists.txt") && fs::is_directory(folder / "assets", error);
}

}  // namespace

std::vector<fs::path> AssetsFolder::Candidates(const fs::path& executableFolder) {
    std::vector<fs::path> candidates;
    if (executableFolder.empty())
        return candidates;
    const fs::path folder = executableFolder.lexically_normal();
    candidates.push_back(folder / "assets");
    // For /usr/bin this gives /usr/share/frosting.
    candidates.push_back((folder / ".." / "share" / "frosting").lexically_normal());
    for (fs::path ancestor = folder;; ancestor = ancestor.parent_path()) {
        if (IsSourceTree(ancestor))
            candidates.push_back(ancestor / "assets");
        // A root is its own parent, as is an empty path, so the walk up ends there. Nearer source
        // trees are listed before outer ones.
        if (ancestor == ancestor.parent_path())
            break;
    }
    return candidates;
}

std::optional<fs::path> AssetsFolder::Find(const fs::path& executableFolder,
                                           const fs::path& marker) {
    for (const fs::path& candidate : Candidates(executableFolder)) {
        if (IsFile(candidate / marker))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace Engine
