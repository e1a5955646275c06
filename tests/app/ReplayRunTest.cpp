// Levels won by the bot and then played again from their recordings, each in a game booted
// for nothing else: a piping, a fill, a sprinkle and a free-pouring level must score the same
// to the last bit, and a replay must neither pay, nor move the player on, nor log level events,
// nor record itself. The second level of each run is replayed in a game that has not played
// the first, so nothing left over from an earlier level may count.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// Boots two games side by side, each on its own copy of the assets with level lists cut down to
// two levels, then starts one replay process for each recording they left. The originals' folders
// are the shared state: every replay works on a copy of one, so both originals must have ended
// before the copying starts. The checks then set the state dump, event journal and recording time
// of each replay against those of its original. A dump that cannot be parsed comes back as a
// discarded value, which is why is_object is asserted before anything is looked up in it.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Counts lines, not matches, and the opening quote is part of the search, so a name with "level_"
// further in does not count.
int LevelEvents(const std::filesystem::path& journal) {
    std::ifstream in(journal);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find("\"level_") != std::string::npos ? 1 : 0;
    return count;
}

// Writes each score as the hex pattern of its float, so 0.5 appears as 3f000000. Two scores that
// would print alike as decimals still differ here, and a failure shows which step is off.
std::string Bits(const nlohmann::json& steps) {
    std::ostringstream out;
    for (const nlohmann::json& step : steps)
        out << step["type"].get<std::string>() << ":" << std::hex
            << std::bit_cast<std::uint32_t>(step["score"].get<float>()) << " ";
    return out.str();
}

// A level's template name and the type of the one step it is expected to have.
struct Played {
    const char* level;
    const char* step;
};

// One booted game that plays its levels in a row with the perfect bot.
struct BootedRun {
    // The position sets the level number: index 0 is level 1. The runs are built by aggregate
    // initialization, so levels has to stay ahead of folder.
    std::vector<Played> levels;
    std::filesystem::path folder;
    std::filesystem::path Assets() const { return folder / "assets"; }
    std::filesystem::path Data() const { return folder / "played"; }
};

// Options an original and its replays share. Seed, frame time and bot are added for the original
// alone, so a replay has to reach the same scores without being given them.
std::vector<std::string> Common(const BootedRun& run) {
    return {"--headless",
            "--width",
            "108",
            "--height",
            "192",
            "--assets",
            run.Assets().string(),
            "--frames",
            "40000",
            "--remote-config",
            (run.folder / "none.json").string()};
}

// Works on a copy, so the source assets stay as they are. Both lists get the same levels, with
// their columns in opposite order, so the run does not depend on which list is read.
void WriteLevelList(const BootedRun& run) {
    std::filesystem::copy(FROSTING_ASSETS_DIR, run.Assets(),
                          std::filesystem::copy_options::recursive);
    std::ofstream list(run.Assets() / "LevelList.csv", std::ios::trunc);
    std::ofstream newList(run.Assets() / "NewLevelList.csv", std::ios::trunc);
    list << "Number,Level\n";
    newList << "Level,Number\n";
    for (std::size_t k = 0; k < run.levels.size(); ++k) {
        list << k + 1 << "," << run.levels[k].level << "\n";
        newList << run.levels[k].level << "," << k + 1 << "\n";
    }
    std::ofstream(run.folder / "none.json") << "{}";
}

// Takes the level number counted from 1, not an index: 2 gives replays/level-2.json.
std::filesystem::path Recording(const std::filesystem::path& data, std::size_t level) {
    return data / "replays" / ("level-" + std::to_string(level) + ".json");
}

TEST(ReplayRun, EveryKindOfLevelScoresTheSameToTheBitWhenReplayed) {
    Testing::TempFolder scratch;
    std::vector<BootedRun> runs = {
        {{{"HeartFill", "Tavi.FillManual"}, {"SprinkleParty", "Tavi.SprinkleAuto"}},
         scratch / "fill"},
        {{{"FirstRing", "Tavi.StrokeAuto"}, {"ConfettiScatter", "Tavi.SprinkleManual"}},
         scratch / "pipe"},
    };
    std::vector<std::unique_ptr<Testing::GameProcess>> originals;
    for (const BootedRun& run : runs) {
        // The recursive copy in WriteLevelList creates the assets folder but not its parent, so
        // the parent has to exist first.
        std::filesystem::create_directories(run.folder);
        WriteLevelList(run);
        std::vector<std::string> args = Common(run);
        args.insert(args.end(),
                    {"--fixed-dt", "0.016667", "--seed", "7", "--autoplay", "perfect", "--levels",
                     std::to_string(run.levels.size()), "--data-dir", run.Data().string(),
                     "--dump-state", (run.folder / "a.json").string()});
        originals.push_back(
            std::make_unique<Testing::GameProcess>(FROSTING_BINARY, args, run.folder / "a.log"));
    }
    for (auto& original : originals)
        ASSERT_EQ(original->Wait(), 0);

    // Side by side, each on its own copy of the player's folder.
    struct Replayed {
        // Points into runs, which must not grow or move while replays exist.
        const BootedRun* run;
        std::size_t level;
        std::filesystem::path data;
        std::filesystem::file_time_type recorded;
        std::unique_ptr<Testing::GameProcess> process;
    };
    std::vector<Replayed> replays;
    for (const BootedRun& run : runs) {
        for (std::size_t k = 1; k <= run.levels.size(); ++k) {
            const auto data = run.folder / ("replay-" + std::to_string(k));
            std::filesystem::copy(run.Data(), data, std::filesystem::copy_options::recursive);
            std::vector<std::string> args = Common(run);
            args.insert(args.end(),
                        {"--data-dir", data.string(), "--replay", Recording(data, k).string(),
                         "--dump-state", (data / "r.json").string()});
            // A braced list is evaluated from left to right, so the recording's time is read
            // before the game starts. It is taken from the copy, because copying may give the file
            // a new time.
            replays.push_back(
                {&run, k, data, std::filesystem::last_write_time(Recording(data, k)),
                 std::make_unique<Testing::GameProcess>(FROSTING_BINARY, args, data / "r.log")});
        }
    }
    for (Replayed& replay : replays) {
        const BootedRun& run = *replay.run;
        const Played& played = run.levels[replay.level - 1];
        SCOPED_TRACE(played.level);
        ASSERT_EQ(replay.process->Wait(), 0);
        const nlohmann::json original = ReadJson(run.folder / "a.json");
        ASSERT_TRUE(original.is_object());
        ASSERT_EQ(original["levels"].size(), run.levels.size());
        const nlohmann::json replayed = ReadJson(replay.data / "r.json");
        ASSERT_TRUE(replayed.is_object());
        ASSERT_EQ(replayed["levels"].size(), 1u);
        // The original's dump holds both levels and the replay's only one: for level 2, index 1 is
        // compared with index 0.
        const nlohmann::json& first = original["levels"][replay.level - 1];
        const nlohmann::json& again = replayed["levels"][0];
        EXPECT_EQ(first["template"], played.level);
        EXPECT_EQ(again["template"], played.level);
        EXPECT_EQ(again["level"], replay.level);
        EXPECT_EQ(again["replay"], true);
        ASSERT_EQ(first["steps"].size(), 1u);
        EXPECT_EQ(first["steps"][0]["type"], played.step);
        EXPECT_EQ(Bits(again["steps"]), Bits(first["steps"]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again["match"].get<float>()),
                  std::bit_cast<std::uint32_t>(first["match"].get<float>()));
        // The replay began with the record the original ended with, so any payment or step forward
        // would show as a difference.
        EXPECT_EQ(replayed["profile"]["record"]["level"], original["profile"]["record"]["level"]);
        EXPECT_EQ(replayed["profile"]["record"]["nCoins"], original["profile"]["record"]["nCoins"]);
        // The replay's journal began as a copy of the original's, so equal counts mean that it
        // added no level events.
        EXPECT_EQ(LevelEvents(replay.data / "analytics.jsonl"),
                  LevelEvents(run.Data() / "analytics.jsonl"));
        EXPECT_EQ(std::filesystem::last_write_time(Recording(replay.data, replay.level)),
                  replay.recorded)
            << "a replay records nothing";
    }
}

}  // namespace
