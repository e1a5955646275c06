/*
 * Turns the command line into an AppOptions by binding every option to a field, or to a callback
 * that fills one, and then parsing once. Fields whose option is absent keep the defaults from the
 * header. Two values need more than a binding, networkOff and seedGiven, and are worked out after
 * the parse has succeeded.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace Frosting {

// An engaged result means leave now, even when the code in it is 0, as it is after --help. The
// caller must therefore test the optional itself and not the number.
std::optional<int> AppOptions::Parse(int argc, char** argv, AppOptions& out) {
    CLI::App app{"Frosting, a cake-decorating game", "frosting"};
    app.add_flag("--headless", out.headless, "Run without a window or sound device");
    app.add_option("--frames", out.frames, "Exit after N frames");
    app.add_option("--fixed-dt", out.fixedDt, "Fixed frame time in seconds")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--seed", out.seed, "Seed of the random source");
    app.add_option("--data-dir", out.dataDir, "Folder for the save file and preferences");
    app.add_option("--pictures-dir", out.picturesDir,
                   "Folder for kept cake pictures (default: the pictures folder's Frosting)");
    app.add_option("--width", out.width, "Window or headless surface width")
        ->check(CLI::Range(16, 8192));
    app.add_option("--height", out.height, "Window or headless surface height")
        ->check(CLI::Range(16, 8192));
    app.add_option("--screenshot", out.screenshotPath, "PNG written at the --screenshot-at frames");
    // One flag takes one or more numbers, so "--screenshot-at 10 20" fills two entries. Frames
    // count from 0.
    app.add_option("--screenshot-at", out.screenshotAt, "Frame numbers for --screenshot")
        ->expected(1, -1);
    app.add_option("--screenshot-dir", out.screenshotDir, "Folder for a series of screenshots");
    // The lower bound of 1 matters: SaveSeriesShot divides by this value.
    app.add_option("--screenshot-every", out.screenshotEvery,
                   "Frames between the pictures of --screenshot-dir")
        ->check(CLI::Range(1, 1 << 30));
    app.add_option("--autoplay", out.autoplay, "Bot mode: perfect, random, ...");
    app.add_option("--levels", out.levels, "Stop after N won levels");
    app.add_option("--script", out.scriptPath, "File of scripted input events");
    app.add_option("--replay", out.replayPath,
                   "Play back a level's recording (DATA/replays/level-N.json), then exit");
    app.add_option("--dump-state", out.dumpStatePath,
                   "Write a JSON dump of the game state at exit");
    app.add_option("--sound-wav", out.soundWavPath,
                   "Headless: write the run's mixed sound to this WAV file at exit");
    app.add_option("--remote-config", out.remoteConfig, "URL or file of the remote configuration");
    bool networkOn = true;
    app.add_option_function<std::string>(
           "--network", [&](const std::string& v) { networkOn = v != "off"; }, "on or off")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--language", out.language, "Language name, e.g. English");
    // Leaves the optional empty unless the option is given, so that "not set" stays distinct from
    // 0. The callback runs during parse, after this helper has returned; that works because field
    // refers to the member of out, not to a local.
    const auto optionalNumber = [&app](const char* name, std::optional<double>& field, double max,
                                       const char* help) {
        app.add_option_function<double>(
               name, [&field](double v) { field = v; }, help)
            ->check(CLI::Range(0.0, max));
    };
    optionalNumber("--ad-load-delay", out.adLoadDelay, 60.0, "Seconds a test ad takes to load");
    optionalNumber("--ad-fill-rate", out.adFillRate, 1.0, "Share of test ad loads that fill");
    optionalNumber("--ad-failure-rate", out.adFailureRate, 1.0, "Share of test ad shows that fail");
    optionalNumber("--ad-auto-close", out.adAutoClose, 600.0,
                   "Full-screen test ads close themselves after S seconds");
    app.add_option("--assets", out.assetsDir,
                   "Folder of the authored content (default: found beside the game)");
    // Each flag takes a single name. Without the limit a vector option would also swallow the
    // plain words that follow it.
    app.add_option("--installed-app", out.installedApps,
                   "Package name of an app the device has (repeatable)")
        ->allow_extra_args(false);
    app.add_option_function<std::string>(
        "--attribution", [&out](const std::string& v) { out.attribution = v; },
        "Install attribution result, a JSON object (empty: none)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    out.networkOff = !networkOn;
    // The value cannot tell whether the seed was given, since "--seed 1" equals the default; only
    // the count can.
    out.seedGiven = app.count("--seed") > 0;
    return std::nullopt;
}

}  // namespace Frosting
