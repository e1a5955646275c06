// The cross-promotion in the booted game: a remote configuration that enables the widget and
// points at a local server, the list and the video downloaded into the cache, the widget shown
// on the home screen; the next start reads the cache without downloading.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "tests/game/services/XPromoServer.h"
#include "tests/support/TempFolder.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the game the same
// environment as the test.
extern char** environ;

namespace {

// Runs the game to its end and returns its exit code. The result is -1 when the game can't be
// spawned or when it ends by a signal, so a crash never passes for exit code 0.
int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), FROSTING_BINARY);
    // Holds bare pointers into the strings of args, so args must not change once the loop has
    // filled it. That is why the program name is inserted first.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, FROSTING_BINARY, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps one id per show event, in the order of the dump and with repeats. Comparing the result
// with a one-element list therefore also checks that the widget was reported as shown just once.
std::vector<std::string> CrossPromotionShows(const nlohmann::json& dump) {
    std::vector<std::string> ids;
    for (const auto& e : dump["analytics"]["events"])
        if (e["event"] == "mini_cross_show")
            ids.push_back(e["params"]["id"]);
    return ids;
}

TEST(XPromoRun, TheWidgetDownloadsItsListAndVideoAndShowsOnTheHomeScreen) {
    XPromoServer server;
    const std::string video = Engine::Files::ReadWholeFile(std::string(FROSTING_ASSETS_DIR) +
                                                           "/XPromo/Mini/cupcake_swirl.mp4")
                                  .contents;
    ASSERT_FALSE(video.empty());
    server.Serve("/swirl.mp4", video);
    const nlohmann::json item = {{"id", "swirl_remote"},
                                 {"packageName", "com.example.swirl"},
                                 {"storeUrl", "market://details?id=com.example.swirl"},
                                 {"file", "swirl.mp4"},
                                 {"videoUrl", server.Url("/swirl.mp4")},
                                 {"title", "Swirl Party"},
                                 {"incentiveText", "Downloaded"},
                                 {"version", 3}};
    server.Serve("/list.json", nlohmann::json{{"items", {item}}}.dump());
    Testing::TempFolder data;
    const auto remote = data / "remote.json";
    // The unnamed stream closes at the end of this statement, so the whole configuration is on
    // disk before the game starts.
    std::ofstream(remote) << nlohmann::json{
        {"mini_xpromo_start_hour", 0},
        {"mini_xpromo_config_url", server.Url("/list.json")},
        {"mini_xpromo_config_version",
         4}}.dump();
    // Both runs share the data folder "game", which is how the second finds the cache of the
    // first, but each writes its own dump. 300 frames of 0.016667 s make about 5 s of game time.
    const auto run = [&](const std::string& dumpName) {
        const auto dump = data / dumpName;
        EXPECT_EQ(RunGame({"--headless", "--frames", "300", "--fixed-dt", "0.016667", "--seed", "7",
                           "--data-dir", (data / "game").string(), "--remote-config",
                           remote.string(), "--dump-state", dump.string()}),
                  0);
        std::ifstream in(dump);
        return nlohmann::json::parse(in, nullptr, false);
    };

    const nlohmann::json first = run("first.json");
    const auto cache = data / "game" / "MiniXPromo";
    EXPECT_EQ(Engine::Files::ReadWholeFile(cache / "swirl.mp4").contents, video);
    // The 3 is the version of the item in the list, not the 4 that the remote configuration gives
    // for the list itself.
    EXPECT_EQ(Engine::Files::ReadWholeFile(cache / "swirl.mp4.version").contents, "3");
    EXPECT_TRUE(std::filesystem::exists(cache / "Config.json"));
    EXPECT_EQ(first["xpromo"]["showingOne"], "swirl_remote");
    EXPECT_EQ(CrossPromotionShows(first), std::vector<std::string>{"swirl_remote"});

    const nlohmann::json next = run("next.json");
    // The hits are counted over both runs: one each means that the first start downloaded and the
    // second did not, though the server was still there to answer.
    EXPECT_EQ(server.Hits("/list.json"), 1);
    EXPECT_EQ(server.Hits("/swirl.mp4"), 1);
    EXPECT_EQ(CrossPromotionShows(next), std::vector<std::string>{"swirl_remote"});
}

}  // namespace
