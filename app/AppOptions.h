#pragma once
// The command line of the game binary. Every option lives here so that one parser knows them
// all; the application hands each layer the few it uses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Frosting {

struct AppOptions {
    bool headless = false;
    /// Stop after this many frames (0 = run until the window closes).
    std::uint64_t frames = 0;
    /// Deterministic frame time in seconds (0 = measured).
    double fixedDt = 0.0;
    std::uint64_t seed = 1;
    /// --seed was given (a replay otherwise runs with its recording's seed).
    bool seedGiven = false;
    std::string dataDir;
    /// Where kept cake pictures go; empty: the desktop's pictures folder.
    std::string picturesDir;
    int width = 540;
    int height = 960;
    std::string screenshotPath;
    std::vector<std::uint64_t> screenshotAt;
    std::string screenshotDir;
    /// With a screenshot folder: a picture every this many frames.
    std::uint64_t screenshotEvery = 120;
    std::string autoplay;
    int levels = 0;
    std::string scriptPath;
    /// A level's recording (DATA/replays/level-N.json) to play back instead of the profile's level.
    std::string replayPath;
    std::string dumpStatePath;
    /// Headless: the whole run's sound, as mixed in memory, written here as WAV at exit.
    std::string soundWavPath;
    std::string remoteConfig;
    bool networkOff = false;
    std::string language;
    // The test ad network; unset values come from the remote configuration or its defaults.
    std::optional<double> adLoadDelay;
    std::optional<double> adFillRate;
    std::optional<double> adFailureRate;
    /// Full-screen test ads close themselves after this many seconds (unattended runs).
    std::optional<double> adAutoClose;
    /// Empty: the assets folder found beside the executable, in the install prefix or in
    /// the source tree.
    std::string assetsDir;
    /// Package names of the other apps this device is taken to have.
    std::vector<std::string> installedApps;
    /// The attribution result the attribution stand-in reports (a JSON object as text,
    /// empty for none); unset: the game's default.
    std::optional<std::string> attribution;

    /// A run with a fixed frame time repeats frame for frame.
    bool Deterministic() const { return fixedDt > 0.0; }

    /// Parses argv; on --help or an error, returns the exit code to leave with.
    static std::optional<int> Parse(int argc, char** argv, AppOptions& out);
};

}  // namespace Frosting
