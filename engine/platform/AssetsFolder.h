#pragma once
// The folder of the game's authored content, found where the game runs rather than where it
// was built: beside the executable (a portable copy), in the install prefix's share/frosting
// (bin/frosting installed), or in the source tree a developer's build folder sits in.

#include <filesystem>
#include <optional>
#include <vector>

namespace Engine {

class AssetsFolder {
public:
    /// The folders tried for an executable in `executableFolder`, in order. Source trees are
    /// the ancestors that hold a CMakeLists.txt beside their assets folder.
    static std::vector<std::filesystem::path> Candidates(
        const std::filesystem::path& executableFolder);

    /// The first candidate holding `marker` (a file every assets folder has, relative to it).
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& executableFolder,
                                                     const std::filesystem::path& marker);
};

}  // namespace Engine
