// The real game saving a won level through a disk that fails, or dying, at each system call of
// the save in turn: after a restart the record reads cleanly and nothing it had is lost.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/SaveFile.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int START_LEVEL = 4;
constexpr int START_COINS = 100;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

std::size_t LinesContaining(const std::filesystem::path& log, std::string_view fragment) {
    std::ifstream in(log);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(fragment) != std::string::npos;
    return count;
}

// A data folder holding a save a few levels in, and the bot's run that wins one more.
struct Player {
    Testing::TempFolder data;
    Player() {
        Tavi::UserData record;
        record.level = START_LEVEL;
        record.nCoins = START_COINS;
        EXPECT_EQ(Tavi::SaveFile::Store(SaveFile(), record, Tavi::Profile::PASSPHASE), "");
        std::ofstream(data / "remote.json") << "{}";
    }
    std::filesystem::path SaveFile() const { return data / "save.dat"; }
    std::unique_ptr<Testing::GameProcess> Play(std::vector<std::string> environment = {}) const {
        return std::make_unique<Testing::GameProcess>(
            FROSTING_BINARY, Testing::OneLevelBotRun(data.Path(), (data / "remote.json").string()),
            data / "play.txt", std::move(environment));
    }
    nlohmann::json Dump() const { return ReadJson(data / "state.json"); }
    // A plain start that reads the record and dumps it.
    nlohmann::json Restart() const {
        Testing::GameProcess game(
            FROSTING_BINARY,
            {"--headless", "--frames", "5", "--fixed-dt", "0.016667", "--data-dir",
             data.Path().string(), "--dump-state", (data / "restart.json").string()},
            data / "restart.txt");
        EXPECT_EQ(game.Wait(), 0);
        return ReadJson(data / "restart.json")["profile"]["record"];
    }
};

struct Fault {
    std::string call;
    std::string error;
};

TEST(SaveFaultInjection, EveryCallOfTheSaveMayFailOrDieWithoutLosingTheRecord) {
    Player reference;
    ASSERT_EQ(reference.Play()->Wait(), 0);
    const nlohmann::json won = reference.Restart();
    ASSERT_EQ(won["level"], START_LEVEL + 1);
    ASSERT_GT(won["nCoins"], START_COINS);
    // The fault hits the run's last save, after which nothing changes that would save again.
    const int saves = reference.Dump()["profile"]["saves"];
    ASSERT_GE(saves, 1);

    for (const char* call : {"open", "write", "fsync", "rename", "folder-fsync"}) {
        std::vector<Fault> faults;
        std::vector<std::unique_ptr<Player>> players;
        std::vector<std::unique_ptr<Testing::GameProcess>> games;
        for (const char* error : {"EIO", "ENOSPC", "KILL"}) {
            faults.push_back({call, error});
            players.push_back(std::make_unique<Player>());
            const Player& player = *players.back();
            games.push_back(player.Play({"LD_PRELOAD=" FROSTING_SAVE_FAULT_SHIM,
                                         "FROSTING_FAULT_FILE=" + player.SaveFile().string(),
                                         std::string("FROSTING_FAULT_CALL=") + call,
                                         std::string("FROSTING_FAULT_ERROR=") + error,
                                         "FROSTING_FAULT_SKIP=" + std::to_string(saves - 1),
                                         // The shim is preloaded ahead of a sanitizer runtime.
                                         "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"}));
        }
        for (std::size_t i = 0; i < faults.size(); ++i) {
            const Fault& fault = faults[i];
            const Player& player = *players[i];
            SCOPED_TRACE(fault.call + " " + fault.error);
            const int exit = games[i]->Wait();
            EXPECT_EQ(LinesContaining(player.data / "play.txt", "fault injected: " + fault.call),
                      1u);
            const bool killed = fault.error == "KILL";
            EXPECT_EQ(exit, killed ? -1 : 0);

            const nlohmann::json record = player.Restart();
            EXPECT_EQ(LinesContaining(player.data / "restart.txt", "save file"), 0u)
                << "the record reads cleanly";
            EXPECT_FALSE(std::filesystem::exists(player.data / "save.dat.bad"));
            for (const auto& entry : std::filesystem::directory_iterator(player.data.Path()))
                EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
                    << entry.path() << " is left over";
            if (killed) {
                // Died in its last save: the win is on disk, and the coins, unless the process
                // died before the new record was renamed into place.
                EXPECT_EQ(record["level"], won["level"]);
                EXPECT_GE(record["nCoins"], START_COINS);
                EXPECT_LE(record["nCoins"], won["nCoins"]);
            } else {
                EXPECT_EQ(record["level"], won["level"]) << "a failed save is tried again";
                EXPECT_EQ(record["nCoins"], won["nCoins"]);
            }
        }
    }
}

}  // namespace
