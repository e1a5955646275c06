// The chest room's rules: which best prize a visit offers, which chest holds it, what each
// chest pays into the profile, and which button group is shown as keys come and go.
#include "game/screens/UIChestRoom.h"

#include <set>
#include <string>

#include "ScreensFixture.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/screens/ChestItemView.h"
#include "game/services/Ads.h"
#include "sdk/LocalAds.h"

namespace {

using Tavi::ChestItemView;
using Tavi::RewardItem;
using Tavi::SceneID;
using Tavi::UIChestRoom;

// Four characters: "a" is the first owned; "Glitter" is never the best prize at level 10.
constexpr const char* FOUR = R"({"characterSkins":[
    {"id":"a","name":"A"},{"id":"b","name":"B"},{"id":"c","name":"C"},{"id":"Glitter"}]})";

// ChooseBestPrize takes no profile, yet its answer depends on the owned skins, so the shop and the
// profile have to be in place before it is called.
class BestPrizeTest : public ::testing::Test {
protected:
    void Use(const std::set<std::string>& owned) {
        Engine::DataFolder::SetPath(temp / "data");
        Testing::PlaceShop(FOUR);
        profile = Tavi::Profile::Instance();
        ASSERT_NE(profile, nullptr);
        for (const std::string& id : owned)
            profile->AddCharacterSkin(id);
    }
    void TearDown() override { Engine::DataFolder::ResetPath(); }
    // Fills in the id alone, which is how these tests name the skin drawn for the player.
    static Tavi::CharacterSkin Skin(const std::string& id) {
        Tavi::CharacterSkin skin;
        skin.id = id;
        return skin;
    }

    Testing::TempFolder temp;
    Engine::World world;
    Tavi::Profile* profile = nullptr;
};

// "b", "c" and "Glitter" are unowned here, so the coins come from the level and not from a lack of
// skins. Levels 1, 11 and 23 stand for those without a rule of their own and get 200.
TEST_F(BestPrizeTest, CoinPrizesByLevel) {
    Use({"a"});
    struct Case {
        int level;
        int coins;
    };
    for (const Case c : {Case{16, 150}, Case{28, 150}, Case{46, 150}, Case{34, 200}, Case{52, 200},
                         Case{1, 200}, Case{11, 200}, Case{23, 200}}) {
        SCOPED_TRACE(c.level);
        const UIChestRoom::BestPrize best = UIChestRoom::ChooseBestPrize(c.level, Skin("b"));
        EXPECT_EQ(best.item, RewardItem(c.coins, ""));
        EXPECT_FALSE(best.skin);
    }
}

// The candidates are the unowned skins minus the drawn one, and at level 10 also minus "Glitter".
// With "a" and "c" owned and "b" drawn, level 10 has only "Glitter" left and pays 200 coins. At
// level 22 the same skin is allowed.
TEST_F(BestPrizeTest, SkinLevelsOfferAnotherUnownedSkinThanTheOneDrawn) {
    struct Case {
        const char* name;
        int level;
        std::set<std::string> owned;
        const char* drawn;
        std::set<std::string> allowed;  // empty: 200 coins
    };
    const Case cases[] = {
        {"level 10 never offers the glitter skin", 10, {"a"}, "b", {"c"}},
        {"level 10 without another skin", 10, {"a", "c"}, "b", {}},
        {"level 22: the other unowned ones", 22, {"a"}, "b", {"c", "Glitter"}},
        {"level 22, only one skin unowned", 22, {"a", "c", "Glitter"}, "b", {}},
        {"level 40", 40, {"a", "b"}, "c", {"Glitter"}},
        {"level 58", 58, {"a", "Glitter"}, "c", {"b"}},
    };
    // A new world and profile per case keep the skins of one case from counting as owned in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::World each;
        Testing::TempFolder folder;
        Engine::DataFolder::SetPath(folder / "data");
        Testing::PlaceShop(FOUR);
        Tavi::Profile* fresh = Tavi::Profile::Instance();
        for (const std::string& id : c.owned)
            fresh->AddCharacterSkin(id);
        // Several candidates may remain, as "c" and "Glitter" do at level 22, so one draw could
        // pass by luck. Twenty make a forbidden skin likely to show up.
        for (int draw = 0; draw < 20; ++draw) {
            const UIChestRoom::BestPrize best =
                UIChestRoom::ChooseBestPrize(c.level, Skin(c.drawn));
            if (c.allowed.empty()) {
                EXPECT_EQ(best.item, RewardItem(200, ""));
                EXPECT_FALSE(best.skin);
                continue;
            }
            // Stops the test here, since the next lines read through best.skin.
            ASSERT_TRUE(best.skin);
            EXPECT_EQ(best.item, RewardItem(0, best.skin->id)) << "a skin prize carries no coins";
            EXPECT_EQ(c.allowed.count(best.skin->id), 1u) << best.skin->id;
        }
    }
}

// Owning everything overrides the level: level 16 pays 150 otherwise, but 200 here.
// RandomizeRewardedSkin is also called with nothing left to draw, and its result must still be
// accepted.
TEST_F(BestPrizeTest, EverySkinOwnedMeansTwoHundredCoinsAtAnyLevel) {
    Use({"a", "b", "c", "Glitter"});
    for (int level : {10, 16, 22, 1}) {
        const UIChestRoom::BestPrize best =
            UIChestRoom::ChooseBestPrize(level, profile->RandomizeRewardedSkin());
        EXPECT_EQ(best.item, RewardItem(200, "")) << level;
    }
}

// The flag selects which of the two numbers counts, and the other is ignored: with the flag set
// and 5 and 9 drawn, chest 9 is not the best. A matching number is not enough either, as chest 2
// with the flag and chest 3 without it show.
TEST(BestChestTest, TheBestPrizeComesWithTheDrawnChestAndNeverBeforeAVideo) {
    struct Case {
        int n;
        bool special1ads;
        int toSpecial1;
        int toSpecial2;
        bool best;
    };
    const Case cases[] = {
        {5, true, 5, 9, true},  {4, true, 5, 9, false},  {6, true, 5, 9, false},
        {9, true, 5, 9, false}, {7, false, 4, 7, true},  {4, false, 4, 7, false},
        {9, false, 6, 9, true}, {3, false, 3, 3, false}, {3, true, 3, 8, true},
        {2, true, 2, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chest " << c.n << (c.special1ads ? " special" : ""));
        EXPECT_EQ(UIChestRoom::IsBestChest(c.n, c.special1ads, c.toSpecial1, c.toSpecial2), c.best);
    }
}

// The room built as its scene file builds it: nine chests, three key icons, three groups.
class ChestRoomTest : public Testing::ScreensFixture {
protected:
    // The base fixture is set up first because the builders belong to it. Gameplay is a bare
    // scene, there only so that closing the room has somewhere to go.
    void SetUp() override {
        ScreensFixture::SetUp();
        builders["ChestRoom"] = [this](Engine::SceneObject& root) { BuildRoom(root); };
        builders["Gameplay"] = [](Engine::SceneObject& root) {
            root.AddComponent<Tavi::Scene>()->SetAliveAfterClose(false);
        };
        profile = Tavi::Profile::Instance();
        profile->SetKeyAmount(3);
    }

    // Builds the smallest room the rules can run in and fills every reference the tests look at. A
    // chest's place in chestArray is the index used by Chest and OpenChest.
    void BuildRoom(Engine::SceneObject& root) {
        auto* room = root.AddComponent<UIChestRoom>();
        room->SetAliveAfterClose(false);
        Engine::SceneObject& row = Child(root, "chests")->GetSceneObject();
        for (int i = 0; i < 9; ++i) {
            Engine::SceneObject& node = Child(row, "chest" + std::to_string(i))->GetSceneObject();
            auto* chest = node.AddComponent<ChestItemView>();
            chest->DefaultGO = &Child(node, "closed")->GetSceneObject();
            Engine::SceneObject& opened = Child(node, "opened")->GetSceneObject();
            // The closed picture starts visible and the opened one hidden, the state of an
            // untouched chest.
            opened.SetActive(false);
            chest->OpenedGO = &opened;
            chest->coinText = Child(opened, "coins")->GetSceneObject().AddComponent<Engine::Text>();
            chest->skinImage =
                Child(opened, "skin")->GetSceneObject().AddComponent<Engine::Image>();
            chest->bestGroup = &Child(node, "best")->GetSceneObject();
            // Hidden from the start, so a highlight seen later was turned on by the opening.
            chest->bestGroup->SetActive(false);
            room->chestArray.emplace_back(chest);
        }
        // The same kind of child serves for all three groups; the name decides which field it goes
        // into, and only "keys" gets icons.
        for (const char* group : {"keys", "video", "close"}) {
            Engine::SceneObject& object = Child(root, group)->GetSceneObject();
            if (std::string(group) == "keys") {
                room->keyGroup = &object;
                for (int i = 0; i < 3; ++i)
                    room->keyArray.emplace_back(
                        &Child(object, "key" + std::to_string(i))->GetSceneObject());
            } else if (std::string(group) == "video") {
                room->watchAdsGroup = &object;
            } else {
                room->closeGroup = &object;
            }
        }
        room->bestCoin = &Child(root, "bestCoin")->GetSceneObject();
        room->cointext =
            Child(*room->bestCoin, "amount")->GetSceneObject().AddComponent<Engine::Text>();
        room->bestSkin = Child(root, "bestSkin")->GetSceneObject().AddComponent<Engine::Image>();
        room->confetti = Engine::SceneObject::Create("confetti", &root.GetTransform())
                             ->AddComponent<Engine::ParticleSystem>();
        // Keeps the particles still until the room starts them; otherwise IsPlaying would prove
        // nothing in the skin test.
        room->confetti->playOnAwake = false;
    }

    UIChestRoom* OpenRoom() { return Open<UIChestRoom>(SceneID::ChestRoom); }

    // Which of the three groups is shown: "keys", "video" or "close" ("" for none or more).
    static std::string ShownGroup(const UIChestRoom& room) {
        const bool keys = room.keyGroup->ActiveSelf(), video = room.watchAdsGroup->ActiveSelf(),
                   close = room.closeGroup->ActiveSelf();
        // The bools add up as 0 or 1, so any sum but 1 means that no group or more than one is
        // showing.
        if (keys + video + close != 1)
            return "";
        return keys ? "keys" : video ? "video" : "close";
    }
    static int KeysShown(const UIChestRoom& room) {
        int shown = 0;
        for (const auto& key : room.keyArray)
            shown += key->ActiveSelf();
        return shown;
    }
    // Gives a reference to the chest at a zero-based index, while the room's special numbers count
    // opened chests from 1.
    ChestItemView& Chest(UIChestRoom& room, int i) { return *room.chestArray[i]; }
    /// Taps chest i's button as the player would and lets it open.
    void OpenChest(UIChestRoom& room, int i) {
        Chest(room, i).Open();
        Frames(2);
    }

    Tavi::Profile* profile = nullptr;
};

// The best prize waits for the fourth chest at the earliest, so the first three hold 10 to 50
// coins in steps of 10. Every opening takes one key from the profile and one icon from the row,
// and with the last key the video group replaces the keys.
TEST_F(ChestRoomTest, WithoutAVideoThreeChestsPaySmallCoinsAndSpendEveryKey) {
    // Starting from zero lets the balance be compared directly with the sum of the prizes.
    profile->SetCoinAmount(0);
    UIChestRoom* room = OpenRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(ShownGroup(*room), "keys");
    EXPECT_EQ(KeysShown(*room), 3);
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        OpenChest(*room, i);
        // Read after the opening, when the chest has its prize.
        const RewardItem& prize = Chest(*room, i).Item();
        EXPECT_FALSE(prize.IsSkin());
        EXPECT_TRUE(prize.diamond >= 10 && prize.diamond <= 50 && prize.diamond % 10 == 0)
            << prize.diamond;
        EXPECT_FALSE(Chest(*room, i).bestGroup->ActiveSelf()) << "a normal chest is no best";
        EXPECT_TRUE(Chest(*room, i).Opened());
        EXPECT_EQ(profile->KeyAmount(), 2 - i);
        EXPECT_EQ(KeysShown(*room), 2 - i);
        paid += prize.diamond;
    }
    EXPECT_EQ(profile->CoinAmount(), paid);
    EXPECT_EQ(ShownGroup(*room), "video");
    // A fourth chest stays shut without keys.
    OpenChest(*room, 3);
    EXPECT_FALSE(Chest(*room, 3).Opened());
    // The refused tap must not count as an opening, or it would bring the special chest one step
    // closer.
    EXPECT_EQ(room->openCount, 3);
    EXPECT_EQ(profile->CoinAmount(), paid);
}

// The second tap must cost nothing: one opening is counted and two of the three keys remain.
TEST_F(ChestRoomTest, AnOpenChestIgnoresFurtherTaps) {
    UIChestRoom* room = OpenRoom();
    OpenChest(*room, 4);
    OpenChest(*room, 4);
    EXPECT_EQ(room->openCount, 1);
    EXPECT_EQ(room->keyAmount, 2);
}

TEST_F(ChestRoomTest, TheChosenSpecialChestHoldsTheBestPrizeWithItsHighlight) {
    profile->SetCoinAmount(0);
    UIChestRoom* room = OpenRoom();
    // The room draws these values at random when it opens, so they are overwritten afterwards to
    // make the fifth chest the special one.
    room->special1ads = true;
    room->openCountToSpecial1 = 5;
    room->rewardItem = RewardItem(150, "");
    int paid = 0;
    for (int i = 0; i < 5; ++i) {
        // The three starting keys are gone when i is 3, so this refill happens once. Refresh then
        // brings the shown group in line with the new count.
        if (room->keyAmount == 0) {
            room->keyAmount = UIChestRoom::ROOM_KEYS;  // as a watched video gives
            room->Refresh();
        }
        OpenChest(*room, i);
        paid += Chest(*room, i).Item().diamond;
        EXPECT_EQ(Chest(*room, i).bestGroup->ActiveSelf(), i == 4) << "chest " << i + 1;
    }
    // Small prizes end at 50, so 150 can only be the best prize. The balance must contain it along
    // with the four small ones.
    EXPECT_EQ(Chest(*room, 4).Item(), RewardItem(150, ""));
    EXPECT_EQ(profile->CoinAmount(), paid);
}

TEST_F(ChestRoomTest, ASkinPrizeIsOwnedAndWornAtOnce) {
    UIChestRoom* room = OpenRoom();
    room->rewardItem = RewardItem(0, "berry");
    room->special1ads = false;
    // Six chests count as opened already, so the next one is the seventh and matches this number.
    // Its position in the room plays no part: it is chest 0.
    room->openCountToSpecial2 = 7;
    room->openCount = 6;
    OpenChest(*room, 0);
    EXPECT_TRUE(profile->CharacterSkinOwned("berry"));
    EXPECT_EQ(profile->CharacterSkinName(), "berry");
    EXPECT_TRUE(room->confetti->IsPlaying());
    ChestItemView& chest = Chest(*room, 0);
    EXPECT_TRUE(chest.bestGroup->ActiveSelf());
    EXPECT_TRUE(chest.skinImage->GetSceneObject().ActiveSelf());
    // The opened side shows either a skin picture or an amount, so a skin prize has to hide the
    // coin text.
    EXPECT_FALSE(chest.coinText->GetSceneObject().ActiveSelf());
}

TEST_F(ChestRoomTest, AfterTheNinthChestOnlyTheCloseGroupIsLeftEvenWithKeys) {
    UIChestRoom* room = OpenRoom();
    // Eight openings are set by hand instead of being played through. With one chest left and
    // three keys, Refresh still shows the key group.
    room->openCount = 8;
    room->keyAmount = 3;
    room->Refresh();
    ASSERT_EQ(ShownGroup(*room), "keys");
    OpenChest(*room, 8);
    // Two keys are left over, but with nine chests open there is nothing to spend them on, so
    // closing wins over the key group.
    EXPECT_EQ(room->keyAmount, 2);
    EXPECT_EQ(ShownGroup(*room), "close");
}

TEST_F(ChestRoomTest, TheRoomAnnouncesItsPrizeAndWavesUntilAChestOpens) {
    // Has to be set before the room opens, because the prize is chosen then. Level 16 is one of
    // the levels that pay 150 coins.
    profile->SetLevel(16);
    UIChestRoom* room = OpenRoom();
    EXPECT_EQ(room->rewardItem, RewardItem(150, ""));
    EXPECT_TRUE(room->bestCoin->ActiveSelf());
    EXPECT_FALSE(room->bestSkin->GetSceneObject().ActiveSelf());
    EXPECT_EQ(room->cointext->GetText(), "150");
    // Three keys open chests 1 to 3, the first video allows 4 to 6 and the second 7 to 9. The
    // second number always falls in the last range.
    EXPECT_GE(room->openCountToSpecial2, 7);
    EXPECT_LE(room->openCountToSpecial2, 9);
    // The first number matters only when the flag was drawn, so its range of 4 to 6 is checked
    // only then.
    if (room->special1ads) {
        EXPECT_GE(room->openCountToSpecial1, 4);
        EXPECT_LE(room->openCountToSpecial1, 6);
    }
    EXPECT_TRUE(room->Waving());
    // The first opening ends the waving for the room as a whole, not just for the chest that was
    // tapped.
    OpenChest(*room, 0);
    EXPECT_FALSE(room->Waving());
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "chest_room_start"), 1);
}

// The second call arrives while the first is still being carried out and must not start another
// change of scene. After two seconds the room is unloaded and Gameplay has been built exactly
// once.
TEST_F(ChestRoomTest, ClosingGoesOnToTheNextLevelOnce) {
    UIChestRoom* room = OpenRoom();
    room->Close();
    room->Close();
    Seconds(2.0f);
    EXPECT_EQ(manager->GetLoadedScene(SceneID::ChestRoom), nullptr);
    EXPECT_EQ(builds["Gameplay"], 1);
}

class ChestRoomVideoTest : public ChestRoomTest {
protected:
    void SetUp() override {
        ChestRoomTest::SetUp();
        // The local ad network has to be in place before Init, which works with whatever service
        // is installed. A load takes 0.2 seconds, so the second that follows is ample for the
        // first video.
        Sdk::Services::Get().ads = std::make_unique<Sdk::LocalAds>(
            Sdk::LocalAds::Settings{.loadDelaySeconds = 0.2}, Sdk::LocalAds::Overrides{});
        Tavi::Ads::Instance()->Init("test-key");
        Seconds(1.0f);
        ASSERT_TRUE(Tavi::Ads::Instance()->RewardedVideoReady());
    }
    Sdk::LocalAds& Network() { return *Sdk::Services::Get().ads; }
    /// Asks for the key video and watches it for `seconds` before closing it.
    void Watch(UIChestRoom& room, double seconds) {
        Seconds(1.0f);  // the next video loads
        room.GetKey();
        Frames(2);
        ASSERT_EQ(Network().Showing(), Sdk::LocalAds::View::RewardedVideo);
        EXPECT_EQ(Network().ShowingPlacement(), "get_key");
        // Steps of 0.25 seconds cover at least the time asked for and overshoot by less than one
        // step: 5.2 seconds take 21 ticks, or 5.25 seconds.
        for (double t = 0; t < seconds; t += 0.25)
            world.Tick(0.25f);
        Network().CloseAd();
        // Gives the room time to receive the outcome before the caller checks its keys.
        Frames(2);
    }
};

// Plays a whole visit: three chests on the starting keys, a video left early, then two full ones
// with three chests after each.
TEST_F(ChestRoomVideoTest, AWatchedVideoBringsThreeKeysAndASkippedOneNone) {
    UIChestRoom* room = OpenRoom();
    for (int i = 0; i < 3; ++i)
        OpenChest(*room, i);
    // Just past the moment from which the video may be closed, but before its reward is due. The
    // extra 0.2 seconds keeps the check off the exact limit.
    Watch(*room, Network().ActiveSettings().rewardedCloseAfterSeconds + 0.2);
    EXPECT_EQ(room->keyAmount, 0) << "a video left early pays nothing";
    EXPECT_EQ(ShownGroup(*room), "video");
    Watch(*room, Network().ActiveSettings().rewardedSeconds + 0.2);
    EXPECT_EQ(room->keyAmount, 3);
    EXPECT_EQ(ShownGroup(*room), "keys");
    EXPECT_EQ(KeysShown(*room), 3);
    for (int i = 3; i < 6; ++i)
        OpenChest(*room, i);
    // The keys from the video are spent as well, so the profile is back at zero and the room has
    // reason to offer another video.
    EXPECT_EQ(profile->KeyAmount(), 0);
    Watch(*room, Network().ActiveSettings().rewardedSeconds + 0.2);
    const std::vector<std::string> events = Events();
    // std::count compares whole strings, so the longer "again" name is not included in this
    // number. Together the two counts make up the three requests.
    EXPECT_EQ(std::count(events.begin(), events.end(), "chest_room_watch_video"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "chest_room_watch_video_again"), 1);
    // Three videos' worth of chests hold the best prize exactly once.
    for (int i = 6; i < 9; ++i)
        OpenChest(*room, i);
    // The best prize is a skin or at least 150 coins, while small ones end at 50, so equality
    // finds only the special chest. Whichever number was drawn, it lies between 4 and 9 and has
    // been passed by now.
    int best = 0;
    for (int i = 0; i < 9; ++i)
        best += Chest(*room, i).Item() == room->rewardItem;
    EXPECT_EQ(best, 1);
    EXPECT_EQ(ShownGroup(*room), "close");
}

}  // namespace
