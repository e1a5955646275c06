/*
 * Picks the app's persistent folder. An override kept in one function-local static wins; otherwise
 * the default is worked out from the environment on each call, and Path creates the result before
 * returning it.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace Engine {
namespace {

std::optional<std::filesystem::path>& OverridePath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    // The account database is asked only when HOME is unset or relative.
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "frosting";
    }
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        // Made absolute at once, so the result does not depend on later changes of the working
        // directory.
        return std::filesystem::absolute("frosting-data");
    }
    return home / ".local" / "share" / "frosting";
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = OverridePath().value_or(DefaultPath());
    std::error_code ignored;
    // A creation error is dropped, so the caller gets the path even when the folder could not be
    // made.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

void DataFolder::SetPath(const std::filesystem::path& folder) {
    if (folder.empty()) {
        ResetPath();
        return;
    }
    OverridePath() = std::filesystem::absolute(folder);
}

void DataFolder::ResetPath() {
    OverridePath().reset();
}

}  // namespace Engine
