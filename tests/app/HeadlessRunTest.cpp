#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

// Runs the game binary with the arguments and returns its exit code.
int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), FROSTING_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, FROSTING_BINARY, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(HeadlessRun, BootsThroughTheBootSceneAndDumpsItsState) {
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    ASSERT_EQ(RunGame({"--headless", "--frames", "120", "--fixed-dt", "0.016667", "--data-dir",
                       data.Path().string(), "--dump-state", dump.string()}),
              0);
    const nlohmann::json state = ReadJson(dump);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["profile"]["record"]["level"], 1);
    EXPECT_TRUE(std::filesystem::exists(data / "save.dat"));
    EXPECT_EQ(state["log"]["errors"], 0);
}

TEST(HeadlessRun, ScreenshotsAreWrittenAtTheAskedFrames) {
    Testing::TempFolder data;
    const auto shot = data / "shot.png";
    ASSERT_EQ(
        RunGame({"--headless", "--frames", "30", "--fixed-dt", "0.016667", "--data-dir",
                 data.Path().string(), "--screenshot", shot.string(), "--screenshot-at", "20"}),
        0);
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(HeadlessRun, BadOptionsAreRefused) {
    EXPECT_NE(RunGame({"--headless", "--frames", "not-a-number"}), 0);
    EXPECT_NE(RunGame({"--headless", "--network", "sometimes"}), 0);
}

}  // namespace

namespace {

TEST(HeadlessRun, InputScriptsArePlayedAndAMissingOneFailsTheRun) {
    Testing::TempFolder data;
    const auto script = data / "taps.txt";
    std::ofstream(script) << "5 tap 270 480\n12 key escape press\n";
    EXPECT_EQ(RunGame({"--headless", "--frames", "20", "--data-dir", data.Path().string(),
                       "--script", script.string()}),
              0);
    EXPECT_NE(RunGame({"--headless", "--frames", "5", "--data-dir", data.Path().string(),
                       "--script", (data / "missing.txt").string()}),
              0);
}

}  // namespace
