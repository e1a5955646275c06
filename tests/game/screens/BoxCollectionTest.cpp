// The gifts a complete group of three cake boxes hands out, and the coin flight's aim.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "game/economy/Profile.h"
#include "game/framework/BoxData.h"
#include "game/screens/BoxCollection.h"
#include "game/screens/CoinFlight.h"
#include "tests/game/economy/PlacedShop.h"
#include "tests/support/TempFolder.h"

namespace {

using Gift = Tavi::BoxCollection::Gift;

// Seven characters: "c0" is owned from the start, "c5" is the first gift.
constexpr const char* SEVEN = R"({"characterSkins":[
    {"id":"c0","name":"Zero"},{"id":"c1","name":"One"},{"id":"c2","name":"Two"},
    {"id":"c3","name":"Three"},{"id":"c4","name":"Four"},{"id":"c5","name":"Five"},
    {"id":"c6","name":"Six"}]})";

// Each test picks its own catalogue and owned characters through Use, which must run before
// profile is read.
class BoxGiftTest : public ::testing::Test {
protected:
    // Redirects the data folder first, so that placing the shop and fetching the profile both
    // happen with the temporary path in force. It has to return void because ASSERT_NE leaves the
    // function with a plain return.
    void Use(const char* catalogue, const std::set<std::string>& owned) {
        Engine::DataFolder::SetPath(temp / "data");
        Testing::PlaceShop(catalogue);
        profile = Tavi::Profile::Instance();
        ASSERT_NE(profile, nullptr);
        for (const std::string& id : owned)
            profile->AddCharacterSkin(id);
    }
    // The path is a static setting that would otherwise carry over into the next test. TearDown
    // runs before the members are destroyed, so the path is reset while temp still exists.
    void TearDown() override { Engine::DataFolder::ResetPath(); }

    Testing::TempFolder temp;
    Engine::World world;
    Tavi::Profile* profile = nullptr;
};

// Three and five boxes count as the first gift. At 6 and 12 boxes there are 150 coins, at 9 and 15
// there are 200 once three or more characters are owned. With nothing left to give, even the first
// gift turns into 150 coins.
TEST_F(BoxGiftTest, GiftsByTheNumberOfBoxes) {
    struct Case {
        const char* name;
        int boxes;
        std::set<std::string> owned;
        Gift gift;
    };
    const Case cases[] = {
        {"first gift: the sixth character", 3, {"c0"}, {0, "c5"}},
        {"first gift on a fifth box too", 5, {"c0"}, {0, "c5"}},
        {"after six boxes: coins", 6, {"c0"}, {150, ""}},
        {"after twelve boxes: coins", 12, {"c0", "c1", "c2"}, {150, ""}},
        {"after nine boxes with three characters", 9, {"c0", "c1", "c2"}, {200, ""}},
        {"after fifteen boxes with four characters", 15, {"c0", "c1", "c2", "c3"}, {200, ""}},
        {"every character owned", 3, {"c0", "c1", "c2", "c3", "c4", "c5", "c6"}, {150, ""}},
    };
    // Owned characters are only ever added, so each case needs its own world, folder and profile
    // to start clean. TearDown resets the path that the last case leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::World each;
        Testing::TempFolder folder;
        Engine::DataFolder::SetPath(folder / "data");
        Testing::PlaceShop(SEVEN);
        Tavi::Profile* fresh = Tavi::Profile::Instance();
        ASSERT_NE(fresh, nullptr);
        for (const std::string& id : c.owned)
            fresh->AddCharacterSkin(id);
        EXPECT_EQ(Tavi::BoxCollection::ChooseGift(c.boxes, *fresh), c.gift);
    }
}

TEST_F(BoxGiftTest, AnOwnedSixthCharacterMakesTheFirstGiftARandomNewOne) {
    Use(SEVEN, {"c0", "c5"});
    std::set<std::string> seen;
    // With even draws, the chance that 60 of them miss a given one of the five candidates is 0.8
    // to the 60th, under two in a million. ChooseGift only picks: if it also granted the skin,
    // five draws would use up the list.
    for (int i = 0; i < 60; ++i) {
        const Gift gift = Tavi::BoxCollection::ChooseGift(3, *profile);
        EXPECT_EQ(gift.coins, 0);
        EXPECT_FALSE(profile->CharacterSkinOwned(gift.skinId)) << gift.skinId;
        seen.insert(gift.skinId);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"c1", "c2", "c3", "c4", "c6"}));
}

// The counterpart of the nine-box case in the table: two owned characters still earn a skin, three
// earn 200 coins.
TEST_F(BoxGiftTest, AfterNineBoxesAPlayerWithTwoCharactersGetsANewOne) {
    Use(SEVEN, {"c0", "c3"});
    const Gift gift = Tavi::BoxCollection::ChooseGift(9, *profile);
    EXPECT_EQ(gift.coins, 0);
    EXPECT_FALSE(gift.skinId.empty());
    EXPECT_FALSE(profile->CharacterSkinOwned(gift.skinId));
}

// Three entries have no sixth character, so the gift falls back to coins although "b" and "c" are
// still unowned.
TEST_F(BoxGiftTest, ASmallCatalogueGivesCoinsForTheFirstGift) {
    Use(R"({"characterSkins":[{"id":"a"},{"id":"b"},{"id":"c"}]})", {"a"});
    EXPECT_EQ(Tavi::BoxCollection::ChooseGift(3, *profile), (Gift{150, ""}));
}

// A number or an empty string is dropped without losing its neighbours. Broken JSON, or a plain
// string in place of the list, gives an empty result.
TEST(BoxDataTest, ReadsTheBoxNamesAndSkipsWhatIsNoName) {
    EXPECT_EQ(Tavi::BoxData::Parse(R"({"boxes":["Rose","Mint"]})", "t").boxes,
              (std::vector<std::string>{"Rose", "Mint"}));
    EXPECT_EQ(Tavi::BoxData::Parse(R"({"boxes":["Rose",3,"","Mint"]})", "t").boxes,
              (std::vector<std::string>{"Rose", "Mint"}));
    EXPECT_TRUE(Tavi::BoxData::Parse("not json", "t").boxes.empty());
    EXPECT_TRUE(Tavi::BoxData::Parse(R"({"boxes":"Rose"})", "t").boxes.empty());
}

TEST(CoinFlightTest, TheCounterIsReachedInThePlaneOfTheFlight) {
    // A camera with a 90 degree view: the plane 2 away spans +-2 vertically.
    const float w = 1080, h = 1920, f = h * 540 / w;
    // Here f is 1920 * 540 / 1080 = 960, half the canvas height, so this point is the exact centre
    // and lies on the camera's axis.
    EXPECT_NEAR(Tavi::CoinFlight::TargetInPlane({540, f}, 2, 90, w, h).x, 0, 1e-4);
    EXPECT_NEAR(Tavi::CoinFlight::TargetInPlane({540, f}, 2, 90, w, h).y, 0, 1e-4);
    // The top right corner of the reference canvas (1080 wide, 2 f tall).
    const Engine::Vector2 corner = Tavi::CoinFlight::TargetInPlane({1080, 2 * f}, 2, 90, w, h);
    EXPECT_NEAR(corner.y, 2.0f, 1e-4);
    // The half width is the half height times the aspect ratio: 2 * 1080 / 1920 = 1.125.
    EXPECT_NEAR(corner.x, 2.0f * w / h, 1e-4);
}

}  // namespace
