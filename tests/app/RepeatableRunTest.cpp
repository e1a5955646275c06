#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/SaveFile.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The values of the dump that tell the time of day or the machine: when this install was first
// opened (wall clock at the start of the run, moved on by the frames), and the measured CPU
// times of the frames.
nlohmann::json WithoutTimeOfDay(nlohmann::json dump) {
    dump["profile"].erase("firstOpenTime");
    dump.erase("performance");
    return dump;
}

/// One level played by the perfect bot at the real frame time on a small surface, its data and
/// dump in `folder`.
std::vector<std::string> OneLevelRun(const Testing::TempFolder& folder,
                                     const std::string& remoteConfig) {
    return {"--headless",
            "--fixed-dt",
            "0.016667",
            "--seed",
            "7",
            "--width",
            "108",
            "--height",
            "192",
            "--autoplay",
            "perfect",
            "--levels",
            "1",
            "--frames",
            "3000",
            "--remote-config",
            remoteConfig,
            "--data-dir",
            (folder / "data").string(),
            "--dump-state",
            (folder / "state.json").string()};
}

bool HasAdEvent(const nlohmann::json& dump, const std::string& name) {
    for (const auto& e : dump["ads"]["events"]) {
        if (e["event"] == name)
            return true;
    }
    return false;
}

// Runs with the same options and seed repeat frame for frame, however long the remote
// configuration takes to arrive and however busy the machine is: the runs go side by side
// and the server answers each after a different wait.
TEST(RepeatableRun, RunsWithTheSameSeedDumpTheSameStateWhateverTheServerAndMachineTake) {
    constexpr std::array<int, 4> ANSWER_AFTER_MS = {0, 250, 60, 400};
    std::atomic<int> served{0};
    httplib::Server server;
    server.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
        const int wait = ANSWER_AFTER_MS[served++ % ANSWER_AFTER_MS.size()];
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        // An early first interstitial, so that a full-screen ad comes into the one level.
        res.set_content(R"({"first_interstitial_capping_time": 5,
                            "interstitial_reward_capping_time": 0, "test_ads_load_delay": 0.5})",
                        "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/config.json";

    std::array<Testing::TempFolder, ANSWER_AFTER_MS.size()> folders;
    std::vector<std::unique_ptr<Testing::GameProcess>> runs;
    for (const Testing::TempFolder& folder : folders) {
        runs.push_back(std::make_unique<Testing::GameProcess>(
            FROSTING_BINARY, OneLevelRun(folder, url), folder / "log.txt"));
    }
    for (auto& run : runs)
        EXPECT_EQ(run->Wait(), 0);
    server.stop();
    serving.join();
    EXPECT_EQ(served.load(), static_cast<int>(runs.size()));

    const nlohmann::json first = WithoutTimeOfDay(ReadJson(folders[0] / "state.json"));
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first["levels"].size(), 1u);
    EXPECT_EQ(first["config"]["FirstInterstitialCappingTime"], 5.0) << "the served document";
    EXPECT_TRUE(HasAdEvent(first, "interstitial_shown"));
    for (std::size_t i = 1; i < folders.size(); ++i) {
        const nlohmann::json other = WithoutTimeOfDay(ReadJson(folders[i] / "state.json"));
        EXPECT_EQ(other, first) << "run " << i
                                << " differs: " << nlohmann::json::diff(first, other).dump();
    }
}

// What the machine is taken to do to the game's other threads: nothing, or hold each new
// thread back before it runs and each durable write (fsync, rename) before it goes through.
struct HeldBack {
    const char* name;
    int threadMs;
    int fileMs;
};

// The first level with a fill: its win saves the record on the writer thread, and its score
// comes from what was painted.
constexpr int FILL_LEVEL = 37;

// Whatever the threads the game hands work to take (the remote configuration read from a
// file, the save writer, video preparation), a run with a fixed frame time plays out the
// same: same scores, same fill match, same record, same events.
TEST(RepeatableRun, HeldBackThreadsAndDiskLeaveTheRunUnchanged) {
    constexpr std::array<HeldBack, 4> MACHINES = {{{"as it is", 0, 0},
                                                   {"slow threads", 60, 0},
                                                   {"slow disk", 0, 40},
                                                   {"slow threads and disk", 35, 25}}};
    std::array<Testing::TempFolder, MACHINES.size()> folders;
    std::vector<std::unique_ptr<Testing::GameProcess>> runs;
    for (std::size_t i = 0; i < MACHINES.size(); ++i) {
        const Testing::TempFolder& folder = folders[i];
        std::filesystem::create_directories(folder / "data");
        Tavi::UserData record;
        record.level = FILL_LEVEL;
        record.nCoins = 100;
        record.tutorialActived.fill(true);
        ASSERT_EQ(Tavi::SaveFile::Store(folder / "data/save.dat", record, Tavi::Profile::PASSPHASE),
                  "");
        // An early first interstitial, so that a full-screen ad comes into the run.
        std::ofstream(folder / "remote.json") << R"({"first_interstitial_capping_time": 5,
            "interstitial_reward_capping_time": 0, "test_ads_load_delay": 0.5})";
        const HeldBack& machine = MACHINES[i];
        std::vector<std::string> environment;
        if (machine.threadMs > 0 || machine.fileMs > 0) {
            environment = {std::string("LD_PRELOAD=") + FROSTING_SLOW_WORKER_SHIM,
                           "FROSTING_SLOW_THREAD_MS=" + std::to_string(machine.threadMs),
                           "FROSTING_SLOW_FILE_MS=" + std::to_string(machine.fileMs),
                           // A sanitized game takes the plain library after its runtime.
                           "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
        }
        runs.push_back(std::make_unique<Testing::GameProcess>(
            FROSTING_BINARY, OneLevelRun(folder, (folder / "remote.json").string()),
            folder / "log.txt", std::move(environment)));
    }
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i]->Wait(), 0) << MACHINES[i].name;

    const nlohmann::json first = WithoutTimeOfDay(ReadJson(folders[0] / "state.json"));
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first["levels"].size(), 1u);
    EXPECT_EQ(first["config"]["FirstInterstitialCappingTime"], 5.0)
        << "the document read on the worker";
    const nlohmann::json& fillLevel = first["levels"][0];
    ASSERT_FALSE(fillLevel["steps"].empty());
    EXPECT_EQ(fillLevel["steps"][0]["type"], "Tavi.FillManual");
    EXPECT_GT(fillLevel["match"].get<double>(), 0.5) << "the bot painted the shape";
    EXPECT_EQ(first["profile"]["record"]["level"], FILL_LEVEL + 1);
    for (std::size_t i = 1; i < folders.size(); ++i) {
        const nlohmann::json dump = ReadJson(folders[i] / "state.json");
        ASSERT_TRUE(dump.is_object()) << MACHINES[i].name << ": no state dumped";
        const nlohmann::json other = WithoutTimeOfDay(dump);
        EXPECT_EQ(other, first) << MACHINES[i].name
                                << " differs: " << nlohmann::json::diff(first, other).dump();
    }
}

}  // namespace
