#pragma once

#include <filesystem>

namespace Engine {

// The app's private, persistent folder: $XDG_DATA_HOME/frosting (or ~/.local/share/frosting)
// unless the command line chose another one.
class DataFolder {
public:
    // Created on first use; an empty path is never returned.
    static std::filesystem::path Path();
    static void SetPath(const std::filesystem::path& folder);
    // Back to the XDG default (tests that changed the folder).
    static void ResetPath();
    static std::filesystem::path DefaultPath();
};

}  // namespace Engine
