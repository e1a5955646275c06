/*
 * Starts the game binary as a separate headless process and judges it by what it leaves behind:
 * the exit code, the JSON state dump, the save file, the log and any pictures. Each test works in
 * temporary folders of its own, so a save, edited assets or a tap script must be written there
 * before the game is started, and the results are read once the process has ended. Expected
 * characters and boxes are looked up in the shipped asset files, while prices, rewards and event
 * names are spelled out in the tests. Some tests start the game twice on one folder to see what
 * survives a restart, and others run a copied or installed binary to see which files it picks up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ImageFile.h"
#include "game/economy/Profile.h"
#include "game/economy/SaveFile.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs a program with the arguments and returns its exit code; what it writes to stderr (its
// log) goes to `log` when one is given.
int RunProgram(const std::string& program, std::vector<std::string> args,
               const std::filesystem::path& log = {}) {
    // The process object is a temporary that lives to the end of this statement, so Wait has
    // returned the exit code before it is destroyed.
    return Testing::GameProcess(program, std::move(args), log).Wait();
}

// The program path is fixed at compile time, so `args` begins with the first option and not with a
// program name. Tests that start another binary call RunProgram directly.
int RunGame(std::vector<std::string> args, const std::filesystem::path& log = {}) {
    return RunProgram(FROSTING_BINARY, std::move(args), log);
}

// Keeps whole lines in file order, so a caller can compare the result with a full list and check
// the number, order and text of the lines in one go. A file that cannot be opened gives an empty
// list.
std::vector<std::string> LinesStartingWith(const std::filesystem::path& path,
                                           std::string_view prefix) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

// Parsing runs with exceptions off: an absent or malformed file gives a discarded value instead of
// a throw. Such a value is not an object, which is why callers check is_object() before they look
// inside.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// The data folder starts empty, so level 1 is the record of a new player and save.dat can only
// come from this run. 120 frames of 0.016667 make about two seconds of game time.
TEST(HeadlessRun, BootsThroughTheBootSceneAndDumpsItsState) {
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    const auto log = data / "log.txt";
    ASSERT_EQ(RunGame({"--headless", "--frames", "120", "--fixed-dt", "0.016667", "--data-dir",
                       data.Path().string(), "--dump-state", dump.string()},
                      log),
              0);
    const nlohmann::json state = ReadJson(dump);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["profile"]["record"]["level"], 1);
    EXPECT_TRUE(std::filesystem::exists(data / "save.dat"));
    // The one line on the error log is the attribution's diagnostic of the media source.
    EXPECT_EQ(state["log"]["errors"], 1);
    // Comparing the whole list fails on a second error line as well as on a changed text, which a
    // search for the one expected line would not notice.
    EXPECT_EQ(LinesStartingWith(log, "error:"),
              std::vector<std::string>{"error: attribution media source: Organic"});
}

// The document uses snake_case keys with text values, while the dump lists the same settings under
// other names and with real types.
TEST(HeadlessRun, ARunTheBotEndsDumpsTheRemoteValuesInForce) {
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    const auto remote = data / "remote.json";
    // Remote services hand values over as text.
    std::ofstream(remote) << R"({"games_for_interstitial":"5","banner_enabled":"false"})";
    // The temporary stream above closes at the end of its own statement, so the document is
    // completely on disk before the game starts.
    ASSERT_EQ(RunGame(Testing::OneLevelBotRun(data.Path(), remote.string())), 0);
    const nlohmann::json state = ReadJson(dump);
    ASSERT_TRUE(state.is_object());
    ASSERT_EQ(state["levels"].size(), 1u);
    // A JSON number never equals a JSON string, so these two lines also prove the conversion: "5"
    // must have become 5, and "false" must have become a boolean.
    EXPECT_EQ(state["config"]["GamesForInterstitial"], 5);
    EXPECT_EQ(state["config"]["BannerEnabled"], false);
}

// The picture is asked for at frame 20 of 30, so it has to be taken while the run is still going
// and not at its end.
TEST(HeadlessRun, ScreenshotsAreWrittenAtTheAskedFrames) {
    Testing::TempFolder data;
    const auto shot = data / "shot.png";
    ASSERT_EQ(
        RunGame({"--headless", "--frames", "30", "--fixed-dt", "0.016667", "--data-dir",
                 data.Path().string(), "--screenshot", shot.string(), "--screenshot-at", "20"}),
        0);
    ASSERT_TRUE(std::filesystem::exists(shot));
    // A size above 1000 bytes rules out an empty file or a bare header. What the picture shows is
    // not checked here.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// One value is text where a number belongs, the other is a word --network does not take. Only a
// non-zero code is asked for, not a particular one.
TEST(HeadlessRun, BadOptionsAreRefused) {
    EXPECT_NE(RunGame({"--headless", "--frames", "not-a-number"}), 0);
    EXPECT_NE(RunGame({"--headless", "--network", "sometimes"}), 0);
}

}  // namespace

namespace {

// A script line holds the frame, the action and its arguments, so the first one taps at 270, 480
// on frame 5. Both actions fall within the 20 frames of the run; the test looks at the exit code
// alone.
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

namespace {

// A character of the game's catalogue and the name of the pastry-bag skin it wears.
struct Character {
    // The id is what the save record stores for owned and selected characters.
    std::string id;
    // Compared as the beginning of the skin name in the dump, not as the whole name.
    std::string bagSkin;
};

// Follows two files: the entry at `index` in ShopData.json gives the id and a name, and that name
// picks the file in PastrySkins whose own "name" is the bag skin. The index counts from 0 in
// catalogue order. An index or key that does not exist makes at() throw, which fails the test. It
// reads the shipped assets, never a test's edited copy.
Character CatalogueCharacter(std::size_t index) {
    const nlohmann::json catalogue =
        ReadJson(std::filesystem::path(FROSTING_ASSETS_DIR) / "ShopData.json");
    const nlohmann::json& entry = catalogue.at("characterSkins").at(index);
    const nlohmann::json skin =
        ReadJson(std::filesystem::path(FROSTING_ASSETS_DIR) / "PastrySkins" /
                 (entry.at("name").get<std::string>() + ".json"));
    return {entry.at("id").get<std::string>(), skin.at("name").get<std::string>()};
}

// Counts lines and not occurrences, so a line holding the fragment twice adds one. Unlike
// LinesStartingWith, the fragment may stand anywhere in the line.
std::size_t LinesContaining(const std::filesystem::path& path, std::string_view fragment) {
    std::ifstream in(path);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// With no save in the folder the game has to choose a character by itself. The same id is then
// expected in the owned list, in the record's selection, in the profile and in the stored file,
// and the matching skin on the bag.
TEST(HeadlessRun, AFirstStartOwnsSelectsAndWearsTheFirstCharacter) {
    const Character first = CatalogueCharacter(0);
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    const auto log = data / "log.txt";
    ASSERT_EQ(RunGame({"--headless", "--frames", "90", "--fixed-dt", "0.016667", "--data-dir",
                       data.Path().string(), "--dump-state", dump.string()},
                      log),
              0);
    const nlohmann::json state = ReadJson(dump);
    const nlohmann::json& record = state["profile"]["record"];
    // The comparison is with a list of exactly one id, so a second character handed out at the
    // start would fail it too.
    EXPECT_EQ(record["characterSkins"], nlohmann::json::array({first.id}));
    EXPECT_EQ(record["characterSkin"], first.id);
    EXPECT_EQ(state["profile"]["characterSkin"], first.id);
    EXPECT_TRUE(state["gameplay"]["bagSkin"].get<std::string>().starts_with(first.bagSkin))
        << state["gameplay"]["bagSkin"];
    // A skin or other asset that could not be loaded would show up in the log even where the
    // dumped state looks right.
    EXPECT_EQ(LinesContaining(log, "not found"), 0u);
    // What was written is what the next start reads.
    const auto stored = Tavi::SaveFile::Load(data / "save.dat", Tavi::Profile::PASSPHASE).data;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->characterSkin, first.id);
}

// Proves that --assets is followed by giving the game a catalogue whose order differs from the
// shipped one, then looking at which character a new player gets.
TEST(HeadlessRun, TheCatalogueComesFromTheAssetsFolderOfTheCommandLine) {
    Testing::TempFolder data;
    const auto assets = data / "assets";
    // The edit is made on a full copy, because the shipped folder is read by the other tests as
    // well.
    std::filesystem::copy(FROSTING_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    nlohmann::json catalogue = ReadJson(assets / "ShopData.json");
    nlohmann::json& skins = catalogue.at("characterSkins");
    // After the swap the copy's first entry is the shipped catalogue's second. CatalogueCharacter
    // still reads the shipped order, so the expected character below is index 1 and not 0.
    std::swap(skins.at(0), skins.at(1));
    std::ofstream(assets / "ShopData.json") << catalogue.dump();
    const auto dump = data / "state.json";
    // The save goes to a subfolder of its own, which nothing has created yet, apart from the
    // assets copy and the dump.
    ASSERT_EQ(RunGame({"--headless", "--frames", "60", "--fixed-dt", "0.016667", "--data-dir",
                       (data / "save").string(), "--assets", assets.string(), "--dump-state",
                       dump.string()},
                      data / "log.txt"),
              0);
    const nlohmann::json state = ReadJson(dump);
    EXPECT_EQ(state["profile"]["record"]["characterSkins"],
              nlohmann::json::array({CatalogueCharacter(1).id}));
    EXPECT_TRUE(
        state["gameplay"]["bagSkin"].get<std::string>().starts_with(CatalogueCharacter(1).bagSkin));
}

// Two runs share one data folder: the first wins a level with the second character selected, the
// next start has to find that choice in the save and dress the bag accordingly.
TEST(HeadlessRun, AnotherOwnedCharacterStaysSelectedAcrossAWonLevel) {
    const Character classic = CatalogueCharacter(0);
    const Character strawberry = CatalogueCharacter(1);
    // Pins the catalogue order this test relies on. If the second entry changes, it stops here
    // with a clear message instead of failing further down.
    ASSERT_EQ(strawberry.id, "strawberry");
    Testing::TempFolder data;
    // The level is left at its default of 1, so one won level must store 2.
    Tavi::UserData record;
    record.characterSkins = {classic.id, strawberry.id};
    record.characterSkin = strawberry.id;
    ASSERT_EQ(Tavi::SaveFile::Store(data / "save.dat", record, Tavi::Profile::PASSPHASE), "");
    const auto dump = data / "state.json";
    const auto log = data / "log.txt";
    // What is kept, not what is drawn: a small surface at coarse frames.
    ASSERT_EQ(RunGame(Testing::BotRun(data.Path(), "perfect", 1, 3000), log), 0);
    const nlohmann::json state = ReadJson(dump);
    EXPECT_EQ(state["profile"]["record"]["level"], 2);
    // At least one save, since the number of writes during a level is not what this test fixes.
    EXPECT_GE(state["profile"]["saves"], 1);
    const auto stored = Tavi::SaveFile::Load(data / "save.dat", Tavi::Profile::PASSPHASE).data;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, 2);
    EXPECT_EQ(stored->characterSkin, strawberry.id);
    EXPECT_EQ(stored->characterSkins, record.characterSkins);
    EXPECT_EQ(LinesContaining(log, "not found"), 0u);

    // The next start puts the bag in the character's skin.
    ASSERT_EQ(RunGame({"--headless", "--frames", "90", "--fixed-dt", "0.016667", "--data-dir",
                       data.Path().string(), "--dump-state", dump.string()},
                      log),
              0);
    // The second run has written over the dump. The first run's values were already parsed into
    // `state`, so the two do not mix.
    const nlohmann::json next = ReadJson(dump);
    EXPECT_EQ(next["profile"]["characterSkin"], strawberry.id);
    EXPECT_TRUE(next["gameplay"]["bagSkin"].get<std::string>().starts_with(strawberry.bagSkin))
        << next["gameplay"]["bagSkin"];
    EXPECT_EQ(LinesContaining(log, "not found"), 0u);
}

// Each case is a set of extra options and the source properties expected from it, checked in a run
// of its own.
TEST(HeadlessRun, TheAttributionResultBecomesUserProperties) {
    struct Case {
        std::vector<std::string> option;
        nlohmann::json expected;  // the four source properties; null: none set
    };
    // The names do not map one to one: in the second case "creative_id" 42 becomes source_creative
    // as the text "42", while "creative" "bag" becomes source_creative_set. Without the option the
    // source is Organic and the other three are empty, and an empty option value sets none of the
    // four.
    const Case cases[] = {
        {{},
         {{"source_media", "Organic"},
          {"source_campaign", ""},
          {"source_creative", ""},
          {"source_creative_set", ""}}},
        {{"--attribution",
          R"({"network":"Cake Ads","campaign":"spring","creative":"bag","creative_id":42})"},
         {{"source_media", "Cake Ads"},
          {"source_campaign", "spring"},
          {"source_creative", "42"},
          {"source_creative_set", "bag"}}},
        {{"--attribution", ""}, nullptr},
    };
    // A new folder for each case keeps a save written by one run from reaching the next.
    for (const Case& c : cases) {
        Testing::TempFolder data;
        const auto dump = data / "state.json";
        std::vector<std::string> args{"--headless", "--frames",           "30",
                                      "--data-dir", data.Path().string(), "--dump-state",
                                      dump.string()};
        // The first case has no extra options, so this adds nothing and the run uses the defaults.
        args.insert(args.end(), c.option.begin(), c.option.end());
        ASSERT_EQ(RunGame(args, data / "log.txt"), 0);
        // Copied by value, because the parsed document it is taken from is a temporary that is
        // gone after this line.
        const nlohmann::json properties = ReadJson(dump)["userProperties"]["properties"];
        // Expected in all three cases. In the last one it shows that properties were dumped at
        // all, so the absence of the source keys means something.
        EXPECT_EQ(properties["sign_up_method"], "Google");
        for (const char* key :
             {"source_media", "source_campaign", "source_creative", "source_creative_set"}) {
            // Null asks for the key to be absent. A property present with an empty text would fail
            // here, though it is right for the first case.
            if (c.expected.is_null())
                EXPECT_FALSE(properties.contains(key)) << key;
            else
                EXPECT_EQ(properties[key], c.expected[key]) << key;
        }
    }
}

// The shop button before the shop's screen is in the assets: the player stays on the home
// screen, whose tap on the cake still starts the level.
TEST(HeadlessRun, AShopVisitByTapsBuysACharacterAndLeavesTheNextLevelPlayable) {
    Testing::TempFolder data;
    Tavi::UserData record;
    // Enough for one character at 500 coins, with 100 left over. After the purchase the record
    // must hold exactly that rest.
    record.nCoins = 600;
    ASSERT_EQ(Tavi::SaveFile::Store(data / "save.dat", record, Tavi::Profile::PASSPHASE), "");
    const auto script = data / "taps.txt";
    const auto dump = data / "state.json";
    // The number in front is the frame of the tap, and the gaps give each screen time to open or
    // close. No --width or --height is passed, so the coordinates hold for the default window size
    // and have to move with it.
    std::ofstream(script) << "60 tap 65 400   # the shop button\n"
                             "170 tap 150 145 # unlock random\n"
                             "260 tap 55 905  # back\n"
                             "420 tap 270 580 # the cake\n";
    ASSERT_EQ(
        RunGame({"--headless", "--frames", "520", "--fixed-dt", "0.016667", "--data-dir",
                 data.Path().string(), "--script", script.string(), "--dump-state", dump.string()}),
        0);
    const nlohmann::json state = ReadJson(dump);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["profile"]["record"]["buyCharCount"], 1);
    EXPECT_EQ(state["profile"]["record"]["nCoins"], 100);
    // The character a first start hands out and the one bought in the shop.
    EXPECT_EQ(state["profile"]["record"]["characterSkins"].size(), 2u);
    // The tap on the cake comes at frame 420 of 520, which leaves 100 frames for the level to get
    // going.
    EXPECT_EQ(state["gameplay"]["state"], "play");
    // The level came back after the overlay, so it is listed after it.
    EXPECT_EQ(state["screens"]["scenes"], nlohmann::json({"GlobalUI", "Gameplay"}));
}

}  // namespace

namespace {

// The perfect bot through everything 25 levels bring: the rate popup on the home screen,
// interstitials, cake boxes, keys. Coarse frames on a small surface keep the run short.
TEST(HeadlessRun, ThePerfectBotPlaysTwentyFiveLevelsInARow) {
    // The limit of 4000 frames gives each of the 25 levels 160 frames on average, or 32 seconds of
    // game time at 0.2 a frame. A bot that gets stuck runs out of frames and leaves fewer than 25
    // levels in the dump.
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    ASSERT_EQ(RunGame({"--headless", "--fixed-dt", "0.2", "--width", "108", "--height", "192",
                       "--seed", "7", "--data-dir", data.Path().string(), "--autoplay", "perfect",
                       "--levels", "25", "--frames", "4000", "--dump-state", dump.string()}),
              0);
    const nlohmann::json state = ReadJson(dump);
    ASSERT_TRUE(state.is_object());
    ASSERT_EQ(state["levels"].size(), 25u) << "the run ended before its levels";
    // The record starts at level 1, so the 25th entry being level 25 shows that the player moved
    // up one level per win.
    EXPECT_EQ(state["levels"].back()["level"], 25);
    std::vector<std::string> events;
    for (const auto& e : state["analytics"]["events"])
        events.push_back(e["event"]);
    // The popup must really have been shown. Without this the check below would pass simply
    // because there was nothing to answer.
    EXPECT_NE(std::find(events.begin(), events.end(), "rate_show_dialog"), events.end());
    // rfind with position 0 can match only at the very start, so this refuses every event that
    // begins with "rate_select", whatever follows.
    for (const std::string& event : events)
        EXPECT_EQ(event.rfind("rate_select", 0), std::string::npos) << "the bot rated: " << event;
}

// A save about to win its sixth level with `boxes` boxes already on the shelves.
Tavi::UserData SixthLevelSave(const std::vector<std::string>& boxes) {
    Tavi::UserData record;
    const Character first = CatalogueCharacter(0);
    // The first character is already owned, so the run has no starting character to hand out and a
    // caller can compare the owned list before and after.
    record.characterSkins = {first.id};
    record.characterSkin = first.id;
    // The record holds the level to be played next, so winning it stores 7.
    record.level = 6;
    for (const std::string& name : boxes)
        record.boxes.push_back({name, false});
    return record;
}

// Returns the names in file order, which is the order the boxes are handed out in. The last
// argument lets the parser skip comments in the file, which ReadJson does not do. With exceptions
// off a bad file gives a discarded value, and at() then throws.
std::vector<std::string> BoxNames() {
    const nlohmann::json list = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(FROSTING_ASSETS_DIR) / "BoxData.json"), nullptr, false,
        true);
    return list.at("boxes").get<std::vector<std::string>>();
}

// Keeps the order in which the events were sent and any repeats, so callers can look for a
// sequence or count one name.
std::vector<std::string> Events(const nlohmann::json& state) {
    std::vector<std::string> names;
    for (const nlohmann::json& e : state["analytics"]["events"])
        names.push_back(e["event"]);
    return names;
}

TEST(HeadlessRun, TheSixthBoxCompletesItsGroupAndTheCollectionPaysItsGift) {
    const std::vector<std::string> names = BoxNames();
    // The indexes below and the wrap-around after the fourth name both depend on a list of four.
    ASSERT_EQ(names.size(), 4u);
    Testing::TempFolder data;
    // Five boxes are on the shelves, in the order the list gives them out: 0, 1, 2, 3 and 0 again.
    // The next one is number 5 counted from zero, and 5 % 4 = 1, hence names[1] below.
    const Tavi::UserData record =
        SixthLevelSave({names[0], names[1], names[2], names[3], names[0]});
    ASSERT_EQ(Tavi::SaveFile::Store(data / "save.dat", record, Tavi::Profile::PASSPHASE), "");
    const auto dump = data / "state.json";
    const auto log = data / "log.txt";
    ASSERT_EQ(RunGame(Testing::BotRun(data.Path(), "perfect", 1, 3000), log), 0);
    const auto stored = Tavi::SaveFile::Load(data / "save.dat", Tavi::Profile::PASSPHASE).data;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, 7);
    // Round robin: the sixth box is the list's second name again, not upgraded (declined).
    ASSERT_EQ(stored->boxes.size(), 6u);
    EXPECT_EQ(stored->boxes.back().name, names[1]);
    EXPECT_FALSE(stored->boxes.back().upgraded);
    const nlohmann::json state = ReadJson(dump);
    const std::vector<std::string> events = Events(state);
    EXPECT_NE(std::find(events.begin(), events.end(), "level_6_complete"), events.end());
    // The result screen's reward and the group's 150 coins.
    EXPECT_GE(stored->nCoins, 150 + 10);
    // The perfect bot gains no character on the way, so the owned list must be the one the save
    // began with.
    EXPECT_EQ(stored->characterSkins, record.characterSkins);
    EXPECT_EQ(LinesContaining(log, "not found"), 0u);
    EXPECT_EQ(LinesContaining(log, "cake box"), 0u);
}

// With two boxes on the shelves the win brings the third, names[2]. The explore bot is expected to
// take the offers the perfect bot leaves alone, so the box ends up upgraded and a character is
// gained.
TEST(HeadlessRun, ExploreUpgradesTheBoxAndTakesTheFirstGiftCharacterForVideos) {
    const std::vector<std::string> names = BoxNames();
    Testing::TempFolder data;
    ASSERT_EQ(Tavi::SaveFile::Store(data / "save.dat", SixthLevelSave({names[0], names[1]}),
                                    Tavi::Profile::PASSPHASE),
              "");
    const auto dump = data / "state.json";
    const auto log = data / "log.txt";
    std::vector<std::string> args = Testing::BotRun(data.Path(), "explore", 1, 3000);
    // A folder used for nothing else, so that listing it finds only what the game saved as
    // pictures.
    args.insert(args.end(), {"--pictures-dir", (data / "pictures").string()});
    ASSERT_EQ(RunGame(args, log), 0);
    // The result screen's picture of the sixth cake, both cakes side by side, and nothing else.
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(data / "pictures"))
        pictures.push_back(entry.path());
    // Has to hold before pictures[0] is read, and also catches a second picture.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].filename(), "frosting-level-6.png");
    const std::optional<Engine::ImageData> picture = Engine::ImageFile::Load(pictures[0].string());
    ASSERT_TRUE(picture.has_value());
    // The least size is twice as wide as it is high, room for two cakes of 512 side by side.
    EXPECT_GE(picture->width, 1024);
    EXPECT_GE(picture->height, 512);
    const auto stored = Tavi::SaveFile::Load(data / "save.dat", Tavi::Profile::PASSPHASE).data;
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->boxes.size(), 3u);
    EXPECT_EQ(stored->boxes.back().name, names[2]);
    EXPECT_TRUE(stored->boxes.back().upgraded);
    // The third box hands out the catalogue's sixth character, kept for a watched video.
    const Character sixth = CatalogueCharacter(5);
    EXPECT_NE(std::find(stored->characterSkins.begin(), stored->characterSkins.end(), sixth.id),
              stored->characterSkins.end());
    EXPECT_EQ(stored->characterSkin, sixth.id);
    const nlohmann::json state = ReadJson(dump);
    std::vector<std::string> places;
    // Not every ad event has a place. Asking a const JSON object for a key it lacks is not
    // allowed, so contains() comes first.
    for (const nlohmann::json& e : state["ads"]["events"]) {
        if (e.contains("place"))
            places.push_back(e["place"]);
    }
    // Only that both places occur is checked, not how often or in which order.
    EXPECT_NE(std::find(places.begin(), places.end(), "UpgradeBox"), places.end());
    EXPECT_NE(std::find(places.begin(), places.end(), "gameplay_skip"), places.end());
}

}  // namespace

namespace {

// The texts of every Text component in the dumped scenes.
std::vector<std::string> DumpedTexts(const nlohmann::json& node) {
    // Walks the tree depth first and collects each string stored under the key "text", a node's
    // own before those below it. For example {"text":"A","children":[{"text":"B"}]} gives A, then
    // B.
    std::vector<std::string> texts;
    if (node.is_object()) {
        if (const auto text = node.find("text"); text != node.end() && text->is_string())
            texts.push_back(*text);
        // This visits the "text" value again, but a plain string is neither object nor array and
        // adds nothing, so no text is listed twice.
        for (const auto& [key, value] : node.items()) {
            for (std::string& text : DumpedTexts(value))
                texts.push_back(std::move(text));
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            for (std::string& text : DumpedTexts(value))
                texts.push_back(std::move(text));
        }
    }
    return texts;
}

// Compares whole texts: "Tap to play" inside a longer text does not count.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Changes the first occurrence only. If `from` is not found the failure is recorded and the file
// stays as it was. Binary mode keeps line endings and all other bytes unchanged.
void ReplaceInFile(const std::filesystem::path& file, const std::string& from,
                   const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened again below, where it is emptied and rewritten.
    in.close();
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The language is fixed because the tests look for English texts on the home screen. Callers may
// append further options to the list.
std::vector<std::string> BootArgs(const Testing::TempFolder& data,
                                  const std::filesystem::path& dump) {
    return {"--headless",         "--frames",     "120",        "--fixed-dt",
            "0.016667",           "--language",   "English",    "--data-dir",
            data.Path().string(), "--dump-state", dump.string()};
}

TEST(HeadlessRun, AnEditedCopyOfTheAssetsIsWhatTheGameReads) {
    Testing::TempFolder data;
    const auto copy = data / "assets";
    std::filesystem::copy(FROSTING_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
    // The commas on both sides make this match a complete cell of the table and not a part of a
    // longer text.
    ReplaceInFile(copy / "Localization.csv", ",Tap to play,", ",Tap to bake,");
    const auto dump = data / "state.json";
    std::vector<std::string> args = BootArgs(data, dump);
    args.insert(args.end(), {"--assets", copy.string()});
    ASSERT_EQ(RunGame(args), 0);
    const nlohmann::json state = ReadJson(dump);
    EXPECT_EQ(state["files"]["assetsFolder"], copy.string());
    const std::vector<std::string> texts = DumpedTexts(state["scenes"]);
    EXPECT_TRUE(Contains(texts, "Tap to bake"));
    // With the old text gone from every scene, nothing can still be coming from the shipped table.
    EXPECT_FALSE(Contains(texts, "Tap to play"));
}

TEST(HeadlessRun, AGameThatFindsNoAssetsStopsAtOnce) {
    // A lone copy of the binary: nothing beside it, no install prefix, no source tree above.
    Testing::TempFolder lone;
    const auto binary = lone / "frosting";
    std::filesystem::copy_file(FROSTING_BINARY, binary);
    // A second folder, so that the one with the binary holds nothing else.
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    // The code must be exactly 1, and no dump may exist, since the game has to give up before it
    // runs a frame.
    EXPECT_EQ(RunProgram(binary.string(), BootArgs(data, dump)), 1);
    EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST(HeadlessRun, AnInstalledGameRunsOnItsOwnFiles) {
    Testing::TempFolder prefix;
    // Runs CMake itself through the same helper to install the finished build below the temporary
    // prefix.
    ASSERT_EQ(RunProgram(FROSTING_CMAKE,
                         {"--install", FROSTING_BUILD_DIR, "--prefix", prefix.Path().string()}),
              0);
    const auto installed = prefix / "bin/frosting";
    ASSERT_TRUE(std::filesystem::exists(prefix / "lib/libgeometry.so"));
    Testing::TempFolder data;
    const auto dump = data / "state.json";
    const auto log = data / "log.txt";
    ASSERT_EQ(RunProgram(installed.string(), BootArgs(data, dump), log), 0);
    const nlohmann::json state = ReadJson(dump);
    // Both paths must lie below the prefix. The build and source folders are on this machine too,
    // so a successful start alone would not show whose files were used.
    EXPECT_EQ(state["files"]["assetsFolder"], (prefix / "share/frosting").string());
    EXPECT_EQ(state["files"]["nativeGeometry"], (prefix / "lib/libgeometry.so").string());
    // As from the build: only the attribution's diagnostic, and nothing missing.
    EXPECT_EQ(LinesStartingWith(log, "error:"),
              std::vector<std::string>{"error: attribution media source: Organic"});
    // Other warnings are let through; only those that speak of something not found or missing fail
    // the test.
    for (const std::string& warning : LinesStartingWith(log, "warning:")) {
        EXPECT_EQ(warning.find("not found"), std::string::npos) << warning;
        EXPECT_EQ(warning.find("missing"), std::string::npos) << warning;
    }
    EXPECT_TRUE(Contains(DumpedTexts(state["scenes"]), "Tap to play"));
}

}  // namespace

namespace {

TEST(HeadlessRun, ExploreVisitsTheShopOnceBeforeItsLevelAndBuysACharacter) {
    // A phone-like screen, where the banner leaves the shop's buttons free. The same save of
    // 5000 coins played by the perfect bot and by the explore bot side by
    // side: only the second one shops, so it ends with one character more and 500 coins less.
    const Character first = CatalogueCharacter(0);
    Tavi::UserData record;
    record.nCoins = 5000;
    record.characterSkins = {first.id};
    record.characterSkin = first.id;
    Testing::TempFolder perfect, explore;
    // Pointers let the loop write into the two folders themselves instead of copies of them.
    for (const Testing::TempFolder* data : {&perfect, &explore})
        ASSERT_EQ(Tavi::SaveFile::Store(*data / "save.dat", record, Tavi::Profile::PASSPHASE), "");
    // The two runs differ only in folder and bot mode. With the same seed and the same save, a
    // difference in the result comes from the mode.
    const auto args = [](const Testing::TempFolder& data, const char* mode) {
        return std::vector<std::string>{"--headless",
                                        "--frames",
                                        "3000",
                                        "--fixed-dt",
                                        "0.1",
                                        "--seed",
                                        "7",
                                        "--width",
                                        "540",
                                        "--height",
                                        "960",
                                        "--data-dir",
                                        data.Path().string(),
                                        "--autoplay",
                                        mode,
                                        "--levels",
                                        "1",
                                        "--dump-state",
                                        (data / "state.json").string()};
    };
    {
        // Both processes are created before the first Wait, so they run at the same time. They
        // can, as each has its own save, log and dump.
        Testing::GameProcess plain(FROSTING_BINARY, args(perfect, "perfect"), perfect / "log.txt");
        Testing::GameProcess shopping(FROSTING_BINARY, args(explore, "explore"),
                                      explore / "log.txt");
        ASSERT_EQ(plain.Wait(), 0);
        ASSERT_EQ(shopping.Wait(), 0);
    }
    const auto played = Tavi::SaveFile::Load(perfect / "save.dat", Tavi::Profile::PASSPHASE).data;
    const auto shopped = Tavi::SaveFile::Load(explore / "save.dat", Tavi::Profile::PASSPHASE).data;
    ASSERT_TRUE(played && shopped);
    EXPECT_EQ(played->level, 2);
    EXPECT_EQ(shopped->level, 2);
    EXPECT_EQ(played->buyCharCount, 0);
    EXPECT_EQ(shopped->buyCharCount, 1);
    // Compared with the other run and not with a fixed sum, because both also earn the level's
    // reward: 5000 plus the reward, less 500 for the one that shopped.
    EXPECT_EQ(shopped->nCoins, played->nCoins - 500);
    ASSERT_EQ(shopped->characterSkins.size(), 2u);
    // A bought character is added at the end of the list and is put on at once.
    EXPECT_EQ(shopped->characterSkin, shopped->characterSkins.back());

    const std::vector<std::string> events = Events(ReadJson(explore / "state.json"));
    // Which character was bought is taken from the save, and the expected event names are built
    // from its id.
    const std::string bought = shopped->characterSkin;
    const std::vector<std::string> purchase = {"character_select_shop_" + bought,
                                               "item_select_" + bought, "unlock_ramdom_1",
                                               "unlock_item_in_shop"};
    // std::search wants the four events directly one after another; any other event between them
    // makes it fail.
    const auto at = std::search(events.begin(), events.end(), purchase.begin(), purchase.end());
    EXPECT_NE(at, events.end()) << "the four events of a purchase, in order";
    EXPECT_EQ(std::count(events.begin(), events.end(), "unlock_item_in_shop"), 1);
    EXPECT_EQ(LinesContaining(explore / "log.txt", "not found"), 0u);
}

}  // namespace
