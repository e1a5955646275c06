/*
 * Finds the folder for saved pictures and writes new files there without replacing existing ones.
 * Path prefers a folder set by SetPath; otherwise it reads the process environment and lets
 * Resolve choose between the XDG variable, the user-dirs.dirs file and Pictures under the home
 * folder. An empty path means that no folder could be found, which SaveNew turns into an error
 * text. SaveNew works on the folder it is given and reports failures in its result.
 */
#include "engine/platform/PicturesFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/platform/Files.h"

namespace Engine {
namespace {

// 64 KiB, the size limit passed when reading user-dirs.dirs.
constexpr std::size_t MAX_USER_DIRS_BYTES = 64u << 10;

// Empty while no folder has been set, which makes Path resolve one from the environment.
std::optional<std::filesystem::path>& OverridePath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::string FromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to the callers.
    return value ? value : "";
}

bool Absolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// The value of a shell-style assignment: quotes removed, backslash escapes resolved.
std::string Unquote(std::string_view value) {
    value = Trim(value);
    // The size check keeps a lone quote from being taken for both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

/// Without "." and ".." parts and without a trailing separator.
std::filesystem::path Normal(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    // A path such as /a/b/ has an empty file name, and its parent is /a/b. The root also has no
    // file name but no relative part either, so it is left alone.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

std::string ErrnoText(const std::filesystem::path& path, const char* what) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

/// Writes everything to a file just created, and flushes it to the disk.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped; a
        // call interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

PicturesEnvironment PicturesEnvironment::FromProcess() {
    PicturesEnvironment environment{FromEnv("HOME"), FromEnv("XDG_CONFIG_HOME"),
                                    FromEnv("XDG_PICTURES_DIR")};
    // A missing or relative HOME is replaced by the home folder in the user database, or by
    // nothing if there is no entry.
    if (!Absolute(environment.home)) {
        const passwd* user = getpwuid(getuid());
        environment.home = user && user->pw_dir ? user->pw_dir : "";
    }
    return environment;
}

std::filesystem::path PicturesFolder::ParseUserDirs(std::string_view text,
                                                    const std::filesystem::path& home) {
    constexpr std::string_view KEY = "XDG_PICTURES_DIR";
    std::filesystem::path found;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // The next character after the name, spaces aside, must be an equals sign, so
        // XDG_PICTURES_DIR_OLD="/x" is skipped. Comment lines fail the first test.
        if (!line.starts_with(KEY) || Trim(line.substr(KEY.size())).substr(0, 1) != "=")
            continue;
        std::string value = Unquote(Trim(line.substr(KEY.size())).substr(1));
        if (value.starts_with("$HOME")) {
            if (home.empty())
                continue;
            // Replaces the five characters of $HOME: with /home/user as home, $HOME/Photos becomes
            // /home/user/Photos.
            value = home.string() + value.substr(5);
        }
        if (!Absolute(value))
            continue;
        // Both sides are normalised, so $HOME/ is recognised as the home folder itself. Such an
        // entry clears any earlier result, and Resolve then falls back to its default.
        const std::filesystem::path path = Normal(value);
        // Like the shell that sources the file, the last assignment holds.
        found = !home.empty() && path == Normal(home) ? std::filesystem::path{} : path;
    }
    return found;
}

std::filesystem::path PicturesFolder::Resolve(const PicturesEnvironment& environment) {
    const std::filesystem::path home = Absolute(environment.home)
                                           ? std::filesystem::path(environment.home)
                                           : std::filesystem::path{};
    // The variable wins outright; relative values are ignored here and for the other folders too.
    if (Absolute(environment.xdgPicturesDir))
        return std::filesystem::path(environment.xdgPicturesDir) / APP_FOLDER;
    const std::filesystem::path config = Absolute(environment.xdgConfigHome)
                                             ? std::filesystem::path(environment.xdgConfigHome)
                                         : home.empty() ? std::filesystem::path{}
                                                        : home / ".config";
    if (!config.empty()) {
        const Files::ReadResult dirs =
            Files::ReadWholeFile(config / "user-dirs.dirs", MAX_USER_DIRS_BYTES);
        // A file that cannot be read, or holds no usable entry, is no error: the default below
        // applies.
        if (dirs.status == Files::ReadStatus::Ok) {
            const std::filesystem::path pictures = ParseUserDirs(dirs.contents, home);
            if (!pictures.empty())
                return pictures / APP_FOLDER;
        }
    }
    if (home.empty())
        return {};
    return home / "Pictures" / APP_FOLDER;
}

std::filesystem::path PicturesFolder::Path() {
    if (OverridePath())
        return *OverridePath();
    return Resolve(PicturesEnvironment::FromProcess());
}

void PicturesFolder::SetPath(const std::filesystem::path& folder) {
    if (folder.empty()) {
        ResetPath();
        return;
    }
    // Made absolute now, so a later change of the working directory does not move it.
    OverridePath() = std::filesystem::absolute(folder);
}

void PicturesFolder::ResetPath() {
    OverridePath().reset();
}

SavedPicture PicturesFolder::SaveNew(const std::filesystem::path& folder, std::string_view stem,
                                     std::string_view extension,
                                     std::span<const std::uint8_t> bytes) {
    SavedPicture saved;
    if (folder.empty()) {
        saved.error = "no pictures folder (HOME is not set)";
        return saved;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        saved.error = "cannot create " + folder.string() + ": " +
                      (error ? error.message() : std::string("not a folder"));
        return saved;
    }
    for (int number = 1; number <= MAX_NUMBERED_NAMES; ++number) {
        std::string name(stem);
        // The first try has no number: shot.png, then shot-2.png, shot-3.png and so on.
        if (number > 1)
            name += "-" + std::to_string(number);
        name += extension;
        const std::filesystem::path path = folder / name;
        // O_EXCL: a name taken since the last look is skipped, never written over.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            saved.error = ErrnoText(path, "cannot create");
            return saved;
        }
        const bool written = WriteAll(fd, bytes);
        // The reason is taken before close, which may change errno.
        const std::string writeError = written ? "" : ErrnoText(path, "cannot write");
        const bool closed = ::close(fd) == 0;
        // A failed close also counts as a failed save, and the file is removed so that no partial
        // picture keeps the name.
        if (!written || !closed) {
            ::unlink(path.c_str());
            saved.error = written ? ErrnoText(path, "cannot close") : writeError;
            return saved;
        }
        saved.ok = true;
        saved.path = path;
        return saved;
    }
    saved.error = "every name for " + std::string(stem) + " in " + folder.string() + " is taken";
    return saved;
}

}  // namespace Engine
