// The perfect bot wins every level of both level lists, each at a match of at least 0.95, with
// nothing on the error log but the attribution's diagnostic. A list is played in stretches
// that ctest runs side by side; each stretch starts from a save at its first level.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/SaveFile.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// Stretches cuts the lists into parameters when GoogleTest registers the suite, and the test reads
// its list again to know which templates to expect. Each parameter becomes one headless game
// process, and the test and the game exchange data through files in a temporary folder. The save
// and the remote configuration have to be complete before the process starts; the state dump and
// the log are read after Wait has returned.
constexpr int STRETCH = 8;
constexpr double LOWEST_MATCH = 0.95;

// Splits at plain commas, with nameColumn counted from 0: for column 1 the row "3,HeartFill" puts
// "3" and then "HeartFill" into field. Rows whose name comes out empty are dropped, and a file
// that cannot be opened gives an empty list.
std::vector<std::string> LevelNames(const std::string& file, int nameColumn) {
    std::ifstream in(std::filesystem::path(FROSTING_ASSETS_DIR) / file);
    std::vector<std::string> names;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        for (int column = 0; column <= nameColumn; ++column)
            std::getline(fields, field, ',');
        if (!field.empty())
            names.push_back(field);
    }
    return names;
}

std::vector<std::string> ErrorLines(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("error:") && line != "error: attribution media source: Organic")
            lines.push_back(line);
    return lines;
}

struct Stretch {
    const char* list;
    int nameColumn;
    int first;  // index into the list
    const char* remote;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Stretch. A first of 8 prints as level 9.
void PrintTo(const Stretch& stretch, std::ostream* out) {
    *out << stretch.list << " from level " << stretch.first + 1;
}

// GoogleTest wants unique names of letters, digits and underscores. The name column tells the two
// lists apart here, so a first of 8 gives Levels9On or NewLevels9On.
std::string StretchName(const ::testing::TestParamInfo<Stretch>& info) {
    return std::string(info.param.nameColumn == 1 ? "Levels" : "NewLevels") +
           std::to_string(info.param.first + 1) + "On";
}

class LevelListPlay : public ::testing::TestWithParam<Stretch> {};

TEST_P(LevelListPlay, ThePerfectBotWinsEveryLevelOfTheStretch) {
    const Stretch stretch = GetParam();
    const std::vector<std::string> names = LevelNames(stretch.list, stretch.nameColumn);
    // Keeps count at 1 or more and the indexing of names below inside the list.
    ASSERT_LT(stretch.first, static_cast<int>(names.size()));
    // The last stretch may be short: with 20 names and first 16, count is 4. It also scales the
    // frame limit, where 3000 frames of 0.1 seconds give each level 300 seconds of game time.
    const int count = std::min(STRETCH, static_cast<int>(names.size()) - stretch.first);

    Testing::TempFolder data;
    Tavi::UserData record;
    record.level = stretch.first + 1;
    ASSERT_EQ(Tavi::SaveFile::Store(data / "save.dat", record, Tavi::Profile::PASSPHASE), "");
    const auto remote = data / "remote.json";
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the game starts.
    std::ofstream(remote) << stretch.remote;
    const auto dump = data / "state.json";
    const auto log = data / "log.txt";
    // Coarse frames on a small surface: the bot's strokes do not depend on the frame rate.
    ASSERT_EQ(Testing::GameProcess(FROSTING_BINARY,
                                   {"--headless",
                                    "--fixed-dt",
                                    "0.1",
                                    "--width",
                                    "108",
                                    "--height",
                                    "192",
                                    "--seed",
                                    "7",
                                    "--data-dir",
                                    data.Path().string(),
                                    "--remote-config",
                                    remote.string(),
                                    "--autoplay",
                                    "perfect",
                                    "--levels",
                                    std::to_string(count),
                                    "--frames",
                                    std::to_string(count * 3000),
                                    "--dump-state",
                                    dump.string()},
                                   log)
                  .Wait(),
              0);
    std::ifstream in(dump);
    // With exceptions off, a missing or broken dump parses to a discarded value, which fails the
    // next check instead of throwing.
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    const nlohmann::json& played = state["levels"];
    // Levels the game did not reach are reported by name rather than read past the end of played:
    // with first 8 and 5 of 8 played, levels 14, 15 and 16 fail.
    for (int i = 0; i < count; ++i) {
        const std::string& name = names[stretch.first + i];
        if (i >= static_cast<int>(played.size())) {
            ADD_FAILURE() << name << " (level " << stretch.first + i + 1 << ") was not won";
            continue;
        }
        EXPECT_EQ(played[i]["template"], name) << "level " << stretch.first + i + 1;
        EXPECT_GE(played[i]["match"].get<double>(), LOWEST_MATCH) << name;
    }
    for (const std::string& line : ErrorLines(log))
        ADD_FAILURE() << "while playing " << names[stretch.first] << " to "
                      << names[stretch.first + count - 1] << ": " << line;
}

std::vector<Stretch> Stretches() {
    std::vector<Stretch> stretches;
    const std::vector<std::string> levels = LevelNames("LevelList.csv", 1);
    for (int first = 0; first < static_cast<int>(levels.size()); first += STRETCH)
        stretches.push_back({"LevelList.csv", 1, first, "{}"});
    // The other order plays the same templates: its first stretch shows that the switch takes
    // it, and any stretch with a level of its own is played too.
    const std::vector<std::string> newLevels = LevelNames("NewLevelList.csv", 0);
    for (int first = 0; first < static_cast<int>(newLevels.size()); first += STRETCH) {
        // Stops at the end of the list, since an iterator beyond it is undefined: with 20 names
        // and first 16 this is 20, not 24.
        const auto end =
            newLevels.begin() + std::min<std::size_t>(first + STRETCH, newLevels.size());
        const bool ownLevel =
            std::any_of(newLevels.begin() + first, end, [&](const std::string& n) {
                return std::find(levels.begin(), levels.end(), n) == levels.end();
            });
        if (first == 0 || ownLevel)
            stretches.push_back({"NewLevelList.csv", 0, first, R"({"new_level_design":"true"})"});
    }
    return stretches;
}

INSTANTIATE_TEST_SUITE_P(Lists, LevelListPlay, ::testing::ValuesIn(Stretches()), StretchName);

}  // namespace
