#pragma once
// Where pictures the player keeps go: the desktop's pictures folder (XDG_PICTURES_DIR from
// user-dirs.dirs, else ~/Pictures) with the game's own folder inside it, unless the command
// line chose another one. Unlike the data folder it is the player's, so nothing in it is
// ever replaced.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

/// The parts of the process environment the pictures folder depends on.
struct PicturesEnvironment {
    std::string home;
    std::string xdgConfigHome;
    std::string xdgPicturesDir;

    static PicturesEnvironment FromProcess();
};

struct SavedPicture {
    bool ok = false;
    std::filesystem::path path;  // the file written
    std::string error;           // why nothing was written, for the log and the player
};

class PicturesFolder {
public:
    static constexpr std::string_view APP_FOLDER = "Frosting";
    /// Numbered names tried before giving up on a folder.
    static constexpr int MAX_NUMBERED_NAMES = 10000;

    /// The XDG_PICTURES_DIR of a user-dirs.dirs text with $HOME expanded; empty when the
    /// file does not name one, names a relative path, or names the home folder itself
    /// (which the desktop takes as "no pictures folder").
    static std::filesystem::path ParseUserDirs(std::string_view text,
                                               const std::filesystem::path& home);
    /// The game's pictures folder for an environment (reads user-dirs.dirs from the config
    /// folder); empty when there is no home to put it in.
    static std::filesystem::path Resolve(const PicturesEnvironment& environment);

    /// The chosen folder, else the one of the process environment. Not created here.
    static std::filesystem::path Path();
    static void SetPath(const std::filesystem::path& folder);
    static void ResetPath();

    /// Writes `bytes` into a new file of `folder` (created when missing): "<stem><ext>", or
    /// "<stem>-2<ext>", "<stem>-3<ext>"... when taken. An existing file is never opened for
    /// writing, and a failed write leaves no partial file behind.
    static SavedPicture SaveNew(const std::filesystem::path& folder, std::string_view stem,
                                std::string_view extension, std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
