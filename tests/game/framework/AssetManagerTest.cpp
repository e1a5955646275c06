/*
 * Tests how level names are read from CSV files, how the list in use is chosen and how the
 * player's level picks a template from it. AssetManager::LoadCsv turns one file into names, while
 * LevelList() keeps its first answer until ResetLevelList() is called. The main fixture therefore
 * resets the list, the resource cache and the folders around its tests. A last group reads the
 * game's own lists instead of files written by the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/economy/PlayerLink.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/services/Config.h"
#include "game/services/ConfigLink.h"
#include "sdk/Services.h"
#include "tests/support/TempFolder.h"

using namespace Tavi;
using Names = std::vector<std::string>;

namespace {

// Level lists read from a private assets folder; the list follows the configuration and the
// profile, linked as the game links them.
class LevelListTest : public testing::Test {
protected:
    // The links must be there before the manager asks for the player's level or the configuration.
    // The list and the cache are reached through static calls and may hold leftovers of earlier
    // tests, so both are cleared.
    void SetUp() override {
        ConfigLink::Install();
        PlayerLink::Install();
        Engine::DataFolder::SetPath(data.Path());
        Engine::Resources::SetRoot(assets.Path());
        Engine::Resources::ClearCache();
        AssetManager::ResetLevelList();
    }
    void TearDown() override {
        AssetManager::ResetLevelList();
        // The tests of the authored lists set no root of their own and rely on this one.
        Engine::Resources::SetRoot(FROSTING_ASSETS_DIR);
        Engine::Resources::ClearCache();
        Engine::DataFolder::ResetPath();
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((assets / path).parent_path());
        // The stream is a temporary and closes with this statement, so the text is written out
        // before the next call reads it.
        std::ofstream(assets / path) << text;
    }
    /// A list of `count` levels named "Cake1", "Cake2", ... with a template each.
    void WriteLevels(int count) {
        std::string list = "Note,Level\n";
        for (int i = 1; i <= count; ++i) {
            const std::string name = "Cake" + std::to_string(i);
            list += "," + name + "\n";
            Write("Levels/" + name + ".json", R"({"name": ")" + name + R"("})");
        }
        Write("LevelList.csv", list);
    }

    Testing::TempFolder data;
    Testing::TempFolder assets;
    Engine::World world;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct ListCase {
    const char* name;
    std::string text;
    Names levels;
    int warnings;
};

class LevelListFiles : public LevelListTest, public testing::WithParamInterface<ListCase> {};

TEST_P(LevelListFiles, GiveTheLevelColumnBelowTheHeader) {
    Write("List.csv", GetParam().text);
    Engine::LogCapture capture;
    EXPECT_EQ(AssetManager::LoadCsv("List"), GetParam().levels);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning),
              static_cast<std::size_t>(GetParam().warnings));
}

// Blank lines pass without a warning. In "row_without_a_name" the rows "2" and "3," are both
// skipped, for one warning in total. A file that yields no name at all also warns once, and of two
// Level columns the left one is used, with a warning.
INSTANTIATE_TEST_SUITE_P(
    AssetManager, LevelListFiles,
    testing::Values(
        ListCase{"level_column_anywhere", "Id,Notes,Level\n1,x,A\n2,,B\n", {"A", "B"}, 0},
        ListCase{"other_columns_ignored", "Level,Extra\nA,1,2,3\nB\n", {"A", "B"}, 0},
        ListCase{"blank_lines_skipped", "Level\nA\n\nB\n\n", {"A", "B"}, 0},
        ListCase{"quoted_names", "Level\n\"Cake, round\"\n", {"Cake, round"}, 0},
        ListCase{"no_level_column", "Name\nA\nB\n", {}, 1},
        ListCase{"row_without_a_name", "Id,Level\n1,A\n2\n3,\n4,B\n", {"A", "B"}, 1},
        ListCase{"same_header_twice_first_counts", "Level,Level\nA,B\n", {"A"}, 1},
        ListCase{"header_only", "Level\n", {}, 1}, ListCase{"empty_file", "", {}, 1},
        ListCase{"unterminated_quote", "Level\nA\n\"B\n", {"A"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelListTest, AMissingFileGivesNoLevelsAndTheLoadersWarning) {
    Engine::LogCapture capture;
    EXPECT_TRUE(AssetManager::LoadCsv("Nowhere").empty());
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1u);
}

TEST_F(LevelListTest, LevelsRepeatFromTheStartOnceThePlayerPassesTheEndOfTheList) {
    WriteLevels(40);
    Profile* profile = Profile::Instance();
    AssetManager* assetsManager = AssetManager::Instance();
    struct Case {
        int level;
        const char* name;
    };
    // Levels count from 1 over 40 names: 41 is one past the end and gives Cake1, and 95 is 15
    // after two full rounds of 40 and gives Cake15. Level 0 lies below the range and also gives
    // Cake1.
    for (const Case c : {Case{1, "Cake1"}, Case{40, "Cake40"}, Case{41, "Cake1"},
                         Case{95, "Cake15"}, Case{0, "Cake1"}}) {
        profile->SetLevel(c.level);
        const auto level = assetsManager->GetLevel();
        ASSERT_TRUE(level) << c.level;
        EXPECT_EQ(level->Name(), c.name) << c.level;
    }
}

TEST_F(LevelListTest, TheListIsLoadedOnceAndAnEmptyListGivesNoLevel) {
    Write("LevelList.csv", "Level\n");
    Engine::LogCapture capture;
    EXPECT_TRUE(AssetManager::LevelList().empty());
    Write("LevelList.csv", "Level\nA\n");
    // Without this the old text could come from the resource cache, and the check would not show
    // that the list itself is kept.
    Engine::Resources::ClearCache();
    EXPECT_TRUE(AssetManager::LevelList().empty());  // the first answer stands for the run
    EXPECT_EQ(AssetManager::Instance()->GetLevel(), nullptr);
    EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "level list is empty"), 1u);
}

TEST_F(LevelListTest, TheRemoteNewLevelDesignFlagChoosesTheNewList) {
    Write("LevelList.csv", "Level\nClassic\n");
    Write("NewLevelList.csv", "Level\nFresh\n");
    EXPECT_EQ(AssetManager::LevelList(), Names{"Classic"});
    Write("remote.json", R"({"new_level_design": true})");
    Sdk::Services::Get().remoteConfig = std::make_unique<Sdk::LocalRemoteConfig>(
        Sdk::LocalRemoteConfig::Settings{.source = (assets / "remote.json").string()});
    // The service is put in place before Init(), and the fetch is waited for and a tick run before
    // the flag is read, since the fetch may still be running when Init() returns.
    Config::Instance()->Init();
    Sdk::Services::Get().remoteConfig->WaitForFetch();
    world.Tick(0.02f);
    ASSERT_TRUE(Config::Instance()->NewLevelDesign());
    EXPECT_EQ(AssetManager::LevelList(), Names{"Classic"});  // chosen once per run
    AssetManager::ResetLevelList();
    EXPECT_EQ(AssetManager::LevelList(), Names{"Fresh"});
    // The services are shared beyond this test's world, so the remote flag could otherwise carry
    // over to later tests.
    Sdk::Services::Reset();
}

// The authored lists.
class AuthoredLevelLists : public testing::Test {
protected:
    void SetUp() override { Engine::DataFolder::SetPath(data.Path()); }
    void TearDown() override { Engine::DataFolder::ResetPath(); }
    Testing::TempFolder data;
    Engine::World world;
};

// The lists are compared as sets and again as vectors: same names, different sequence.
TEST_F(AuthoredLevelLists, BothListsNameTheSameDistinctLevelsWithoutWarnings) {
    Engine::LogCapture capture;
    const Names classic = AssetManager::LoadCsv(AssetManager::LEVEL_LIST);
    const Names fresh = AssetManager::LoadCsv(AssetManager::NEW_LEVEL_LIST);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0u);
    ASSERT_GE(classic.size(), 10u);
    EXPECT_EQ(std::set<std::string>(classic.begin(), classic.end()).size(), classic.size());
    EXPECT_EQ(std::set<std::string>(classic.begin(), classic.end()),
              std::set<std::string>(fresh.begin(), fresh.end()));
    EXPECT_NE(classic, fresh);
}

TEST_F(AuthoredLevelLists, EveryListedLevelHasATemplate) {
    if (!std::filesystem::exists(std::filesystem::path(FROSTING_ASSETS_DIR) / "Levels"))
        GTEST_SKIP() << "no level templates authored yet";
    // Walking one list is enough, as the test above holds the other to the same names.
    for (const std::string& name : AssetManager::LoadCsv(AssetManager::LEVEL_LIST)) {
        EXPECT_TRUE(
            Engine::Resources::Exists(AssetManager::LEVEL_FOLDER + name, typeid(Engine::Template)))
            << name;
    }
}

}  // namespace
