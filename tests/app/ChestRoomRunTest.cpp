// The chest room and the cake boxes in the booted game, played by the bots from a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/economy/Profile.h"
#include "game/economy/SaveFile.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

std::string FirstCatalogueId() {
    const nlohmann::json catalogue = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(FROSTING_ASSETS_DIR) / "ShopData.json"), nullptr, false,
        true);
    return catalogue.at("characterSkins").at(0).at("id").get<std::string>();
}

// A player about to win level 9 (the chest room after it offers a character) with `keys` keys.
Tavi::UserData NinthLevelSave(int keys) {
    Tavi::UserData record;
    record.characterSkins = {FirstCatalogueId()};
    record.characterSkin = record.characterSkins.front();
    record.level = 9;
    record.keyAmount = keys;
    return record;
}

struct Outcome {
    Tavi::UserData record;
    std::vector<std::string> events;
    std::vector<std::string> watchedPlaces;
};

// Plays one level with the bot from each save side by side; the same seed makes the runs
// alike up to the chest room.
std::vector<Outcome> PlayFrom(const std::vector<Tavi::UserData>& saves, const std::string& mode) {
    std::vector<Testing::TempFolder> folders(saves.size());
    std::vector<std::unique_ptr<Testing::GameProcess>> games;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        EXPECT_EQ(
            Tavi::SaveFile::Store(folders[i] / "save.dat", saves[i], Tavi::Profile::PASSPHASE), "");
        games.push_back(std::make_unique<Testing::GameProcess>(
            FROSTING_BINARY, Testing::BotRun(folders[i].Path(), mode, 1, 3000),
            folders[i] / "log.txt"));
    }
    std::vector<Outcome> outcomes;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        EXPECT_EQ(games[i]->Wait(), 0);
        Outcome outcome;
        const auto stored =
            Tavi::SaveFile::Load(folders[i] / "save.dat", Tavi::Profile::PASSPHASE).data;
        EXPECT_TRUE(stored);
        if (stored)
            outcome.record = *stored;
        const nlohmann::json state =
            nlohmann::json::parse(std::ifstream(folders[i] / "state.json"), nullptr, false);
        if (state.is_object()) {
            for (const nlohmann::json& e : state["analytics"]["events"])
                outcome.events.push_back(e["event"]);
            for (const nlohmann::json& e : state["ads"]["events"]) {
                if (e.value("event", "") == "rewarded_result" && e.value("result", "") == "Watched")
                    outcome.watchedPlaces.push_back(e.value("place", ""));
            }
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(ChestRoomRun, ThreeKeysOpenTheChestRoomAfterTheNextWinWhichSpendsThemAndPays) {
    const std::vector<Outcome> runs = PlayFrom({NinthLevelSave(3), NinthLevelSave(0)}, "perfect");
    const Outcome& chests = runs[0];
    const Outcome& plain = runs[1];
    EXPECT_EQ(chests.record.level, 10);
    EXPECT_EQ(Count(chests.events, "chest_room_start"), 1);
    EXPECT_EQ(Count(plain.events, "chest_room_start"), 0)
        << "without three keys the next level follows";
    EXPECT_EQ(chests.record.keyAmount, 0);
    // Three chests without a video: 10 to 50 coins each, never the best prize.
    const int paid = chests.record.nCoins - plain.record.nCoins;
    EXPECT_GE(paid, 30);
    EXPECT_LE(paid, 150);
    EXPECT_EQ(paid % 10, 0);
    EXPECT_EQ(chests.record.characterSkins, plain.record.characterSkins);
    EXPECT_EQ(Count(chests.events, "chest_room_watch_video"), 0) << "perfect declines the video";
    EXPECT_TRUE(chests.watchedPlaces.empty());
}

TEST(ChestRoomRun, ExploreWatchesTwoKeyVideosAndOpensAllNineChests) {
    const std::vector<Outcome> runs = PlayFrom({NinthLevelSave(3), NinthLevelSave(0)}, "explore");
    const Outcome& chests = runs[0];
    const Outcome& plain = runs[1];
    EXPECT_EQ(Count(chests.watchedPlaces, "get_key"), 2);
    EXPECT_EQ(Count(chests.events, "chest_room_watch_video"), 1);
    EXPECT_EQ(Count(chests.events, "chest_room_watch_video_again"), 1);
    EXPECT_EQ(chests.record.keyAmount, 0);
    // After level 9 the best prize is a character, won and worn; the other eight chests pay.
    ASSERT_EQ(chests.record.characterSkins.size(), plain.record.characterSkins.size() + 1);
    EXPECT_EQ(chests.record.characterSkin, chests.record.characterSkins.back());
    const int paid = chests.record.nCoins - plain.record.nCoins;
    EXPECT_GE(paid, 80);
    EXPECT_LE(paid, 400);
}

TEST(ChestRoomRun, ExploringTwelveLevelsFromAFreshStartFillsTwoCakeBoxes) {
    Testing::TempFolder data;
    std::vector<std::string> args = Testing::BotRun(data.Path(), "explore", 12, 12000);
    args[4] = "0.2";  // coarse frames keep twelve levels short
    ASSERT_EQ(Testing::GameProcess(FROSTING_BINARY, args, data / "log.txt").Wait(), 0);
    const auto stored = Tavi::SaveFile::Load(data / "save.dat", Tavi::Profile::PASSPHASE).data;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, 13);
    ASSERT_EQ(stored->boxes.size(), 2u);
    // Explore takes the upgrade video of both boxes.
    EXPECT_TRUE(stored->boxes[0].upgraded);
    EXPECT_TRUE(stored->boxes[1].upgraded);
    EXPECT_NE(stored->boxes[0].name, stored->boxes[1].name);
}

}  // namespace
