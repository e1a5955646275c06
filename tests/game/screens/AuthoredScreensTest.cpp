// The screens as the game loads them: scene files under assets/Scenes, built by the
// serializer, opened through the screen stack, drawn by the real renderer.

#include <algorithm>

#include "engine/core/Ref.h"
#include "game/screens/ChestItemView.h"
#include "game/screens/ChestRoomBot.h"
#include "game/screens/UIChestRoom.h"
#include "tests/game/screens/AuthoredScreensFixture.h"

namespace {

using Tavi::SceneID;

// Adds the shared course of the two gift tests to the authored-screens fixture.
class AuthoredScreensTest : public Testing::AuthoredScreensFixture {
protected:
    // Plays the gift screen with a local rewarded video that closes itself after autoClose
    // seconds. The video runs 0.6 seconds and may be closed from 0.2 on, so closing at 1.0 earns
    // the gift and closing at 0.3 skips it. The ads service is replaced before Init, so Init works
    // with these timings.
    void RunGift(double autoClose, bool pays) {
        Sdk::Services::Get().ads = std::make_unique<Sdk::LocalAds>(
            Sdk::LocalAds::Settings{.loadDelaySeconds = 0.1,
                                    .rewardedSeconds = 0.6,
                                    .rewardedCloseAfterSeconds = 0.2,
                                    .autoCloseSeconds = autoClose},
            Sdk::LocalAds::Overrides{});
        Tavi::Ads::Instance()->Init("test-key");
        Tavi::Profile::Instance()->SetCoinAmount(0);
        auto* gift = Open<Tavi::GiftScene>(SceneID::Gift);
        ASSERT_NE(gift, nullptr);
        EXPECT_FALSE(gift->nextButton->GetSceneObject().ActiveSelf()) << "next comes later";
        // One second has passed inside Open and the next button is still hidden; three more must
        // bring it up.
        Seconds(3.0f);
        EXPECT_TRUE(gift->nextButton->GetSceneObject().ActiveSelf());
        if (pays)
            KeepScreenshot("gift");
        gift->Open();
        // After the flight the screen leaves by itself (and comes back here, where the test
        // world has no level to go on to).
        bool left = false;
        // Ten seconds at most. The flag latches, because Finished may be true for a while and
        // false again by the time the loop ends.
        for (int i = 0; i < 600; ++i) {
            world.Tick(1.0f / 60.0f);
            left = left || gift->Finished();
        }
        const int coins = Tavi::Profile::Instance()->CoinAmount();
        if (pays) {
            // The amount is one of three, so the test accepts the set instead of a single number.
            EXPECT_TRUE(coins == 100 || coins == 150 || coins == 200) << coins;
            EXPECT_TRUE(left);
        } else {
            EXPECT_EQ(coins, 0);
            EXPECT_TRUE(gift->giftBox->GetSceneObject().ActiveSelf()) << "still closed";
            EXPECT_FALSE(gift->Finished());
            // The second call stands for a repeated press and must leave the screen just as
            // finished as the first did.
            gift->Close();
            gift->Close();
            EXPECT_TRUE(gift->Finished());
        }
        manager->CloseScene(SceneID::Gift);
        Seconds(1.0f);
    }
};

TEST_F(AuthoredScreensTest, EveryScreenLoadsCleanly) {
    struct Screen {
        SceneID id;
        bool popup;
    };
    // Popups go through another path of the manager than full screens, so each entry says which
    // way it is opened.
    for (Screen screen : {Screen{SceneID::GlobalUI, false}, Screen{SceneID::Home, false},
                          Screen{SceneID::Settings, true}, Screen{SceneID::Rate, true},
                          Screen{SceneID::Exit, true}, Screen{SceneID::Result, false},
                          Screen{SceneID::BoxCollection, false}, Screen{SceneID::Gift, false},
                          Screen{SceneID::Shop, false}, Screen{SceneID::ChestRoom, false}}) {
        SCOPED_TRACE(Tavi::SceneNames::GetSceneName(screen.id));
        // A new capture per screen begins before the opening, so warnings from loading are charged
        // to the screen that caused them.
        Engine::LogCapture log;
        Tavi::SceneBase* opened = Open<Tavi::SceneBase>(screen.id, screen.popup);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->Id(), screen.id);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
        for (const std::string& line : log.Texts(Engine::LogLevel::Warning))
            ADD_FAILURE() << line;
        // Every fixed label names a key of the table that has an English text.
        for (auto* label : opened->GetComponentsInChildren<Tavi::UILocalization>(true)) {
            EXPECT_FALSE(Tavi::Localization::Instance()->Get(label->key).empty()) << label->key;
            // The displayed text is compared just for labels that are active; a hidden one may not
            // have written its text yet.
            if (label->GetSceneObject().ActiveInHierarchy()) {
                EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(),
                          Tavi::Localization::Instance()->Get(label->key));
            }
        }
        // The popup is closed and given a second to leave, so the next screen does not open
        // beneath it.
        if (screen.popup) {
            manager->ClosePopup();
            Seconds(1.0f);
        }
    }
}

TEST_F(AuthoredScreensTest, TheHomeButtonsReachTheirHandlers) {
    auto* home = Open<Tavi::UIHome>(SceneID::Home);
    ASSERT_NE(home, nullptr);
    KeepScreenshot("home");
    Tap(CentreOf(*home, "Settings"));
    Seconds(1.0f);
    EXPECT_EQ(TopPopup(), SceneID::Settings);
    KeepScreenshot("settings");
    auto* settings = dynamic_cast<Tavi::UISettings*>(manager->GetLoadedScene(SceneID::Settings));
    Tap(CentreOf(*settings, "Panel/Sound"));
    // Comparing the whole list also proves that the earlier taps recorded no event.
    EXPECT_EQ(Events(), std::vector<std::string>{"settings_sound_off"});
    Tap(CentreOf(*settings, "Panel/Close"));
    Seconds(1.0f);
    EXPECT_EQ(TopPopup(), SceneID::END);

    Tap(CentreOf(*home, "Rate"));
    Seconds(1.0f);
    EXPECT_EQ(TopPopup(), SceneID::Rate);
    KeepScreenshot("rate");
    auto* rate = dynamic_cast<Tavi::UIRate*>(manager->GetLoadedScene(SceneID::Rate));
    Tap(CentreOf(*rate, "Panel/Stars/Star5"));
    EXPECT_EQ(Events().back(), "rate_select_5");
    // Nobody presses a close button here: after five stars the popup has to leave by itself.
    Seconds(1.5f);
    EXPECT_EQ(TopPopup(), SceneID::END);
    // The taps so far were aimed at buttons and popups, and none of them may have fallen through
    // to the gameplay.
    EXPECT_TRUE(gameplay.calls.empty());

    // A point halfway across the 1080 wide screen, away from the buttons, starts the game exactly
    // once.
    Tap({540, 1000});
    EXPECT_EQ(gameplay.Count("Play"), 1);
}

TEST_F(AuthoredScreensTest, TheShopBuysARandomCharacterPipesItsSampleAndLeaves) {
    Tavi::Profile* profile = Tavi::Profile::Instance();
    // Enough for the first purchase at 500, leaving 1100. The next price shown is 1000.
    profile->SetCoinAmount(1600);
    auto* shop = Open<Tavi::UIShop>(SceneID::Shop);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->characterItems.size(), 12u);
    ASSERT_EQ(shop->dots.size(), 2u);
    KeepScreenshot("shop");
    ASSERT_NE(shop->Stroke(), nullptr);
    // A stroke length above 0.5 after the second spent in Open shows that the sample pipes itself
    // without input.
    EXPECT_GT(shop->CurrentPosition().length, 0.5f) << "the sample is being piped";
    EXPECT_EQ(shop->priceText->GetText(), "500");
    // Twelve characters fill both pages of six cards.
    EXPECT_TRUE(shop->characterItems[11]->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(shop->characterItems[9]->GetSceneObject().ActiveSelf());

    Tap(CentreOf(*shop, "UI/Panel/Unlock"));
    Seconds(1.5f);
    EXPECT_EQ(profile->BuyCharCount(), 1);
    EXPECT_EQ(profile->CoinAmount(), 1100);
    // Two skins: the one owned from the start and the one just bought.
    EXPECT_EQ(profile->CharacterSkinAmount(), 2);
    EXPECT_EQ(shop->priceText->GetText(), "1000");
    ASSERT_NE(shop->SelectedSkin(), nullptr);
    // The character is drawn at random, so the test compares the selected card with the profile
    // instead of naming an id.
    EXPECT_EQ(shop->SelectedSkin()->Data().id, profile->CharacterSkinName());
    Seconds(1.5f);
    KeepScreenshot("shop-bought");

    // A normalized position of 1 is the far right end, which is page index 1 of the two pages.
    shop->scroll->SetHorizontalNormalizedPosition(1.0f);
    Seconds(0.2f);
    EXPECT_EQ(shop->Page(), 1);
    KeepScreenshot("shop-page2");

    // Back to the level; this test world has none, so the shop is closed and made anew.
    const Engine::Ref<Tavi::UIShop> left(shop);
    Tap(CentreOf(*shop, "UI/Panel/Back"));
    Seconds(1.0f);
    EXPECT_FALSE(left);
}

TEST_F(AuthoredScreensTest, TheExitPopupAsksOnTheBackKey) {
    Open<Tavi::UIHome>(SceneID::Home);
    // The key is held for six frames and then released, as a real press would be.
    Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
    Seconds(0.1f);
    Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
    Seconds(1.0f);
    EXPECT_EQ(TopPopup(), SceneID::Exit);
    KeepScreenshot("exit");
    Tap(CentreOf(*manager->GetLoadedScene(SceneID::Exit), "Panel/No"));
    Seconds(1.0f);
    EXPECT_EQ(TopPopup(), SceneID::END);
    // Answering no closes the popup and must leave the world running.
    EXPECT_FALSE(world.IsQuitting());
}

TEST_F(AuthoredScreensTest, TheCoinPanelSlidesDownFromTheTop) {
    // No screen was opened before this call, so it has to bring up the overlay by itself.
    Tavi::UIGlobal::ShowCoinInfo();
    Seconds(1.0f);
    Tavi::UIGlobal* overlay = Tavi::UIGlobal::Current();
    ASSERT_NE(overlay, nullptr);
    // An anchored position of zero is where the slide ends, so a panel still moving fails here.
    EXPECT_EQ(overlay->coinTransform->AnchoredPosition(), Engine::Vector2(0, 0));
    const Engine::Rect panel = overlay->coinTransform->ScreenRect();
    // Screen y grows upwards, so y plus height is the panel's upper edge; 1920 is the screen
    // height, with 40 pixels of tolerance.
    EXPECT_NEAR(panel.y + panel.height, 1920.0f, 40.0f) << "at the top edge";
    const Engine::Vector3 target = overlay->coinAnimTarget->Position();
    EXPECT_TRUE(panel.Contains({target.x, target.y})) << "coins aim into the panel";
    KeepScreenshot("coins");
}

// The result screen reaches its parts through references stored in the scene file, and some by
// child order. This test fails at the reference that broke, where a win would fail somewhere in
// the middle of its animation.
TEST_F(AuthoredScreensTest, TheResultScreenHasTheStructureItsCodeAddresses) {
    gameplay.match = 0.9f;
    auto* result = Open<Tavi::UIResult>(SceneID::Result);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->boxProgressDots.size(), 6u);
    for (const auto& dot : result->boxProgressDots) {
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->ChildCount(), 3);
    }
    ASSERT_EQ(result->stars.size(), 3u);
    ASSERT_EQ(result->skeStars.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(result->stars[i]);
        // A star is revealed by its fill, so its image must be of the filled kind and sweep around
        // the full circle.
        EXPECT_EQ(result->stars[i]->GetType(), Engine::Image::Type::Filled);
        EXPECT_EQ(result->stars[i]->GetFillMethod(), Engine::FillMethod::Radial360);
        EXPECT_EQ(result->stars[i]->GetTransform().Parent(),
                  result->stars[0]->GetTransform().Parent());
        ASSERT_TRUE(result->skeStars[i]);
        EXPECT_TRUE(result->skeStars[i]->Clip());
    }
    ASSERT_TRUE(result->skeLight && result->skeLight->Clip());
    // The pointers are to the reference fields themselves, so the check covers both that a field
    // is set and that its object carries a button.
    for (const auto* field : {&result->nextButton, &result->restartButton, &result->xcoinButton})
        ASSERT_TRUE(*field && (*field)->GetComponent<Engine::Button>());
    EXPECT_TRUE(result->coinText && result->coinText->GetTransform().Parent());
    EXPECT_TRUE(result->diamondPrefab && result->gemReward && result->coinTarget && result->dark);
    EXPECT_TRUE(result->camera && result->leftImage && result->rightImage && result->canvasGroup);
}

TEST_F(AuthoredScreensTest, AWinShowsStarsPraiseAndAFlightOfCoinsIntoTheCounter) {
    Tavi::Profile::Instance()->SetLevel(3);
    Tavi::Profile::Instance()->SetCoinAmount(120);
    // A match of 0.92 pays 18 coins, where the perfect match of the bot test below pays 20. With
    // 120 coins in hand the counter must end at 138.
    gameplay.match = 0.92f;
    manager->OpenScene(SceneID::Result);
    Seconds(1.1f);
    KeepScreenshot("result-stars");
    auto* result = dynamic_cast<Tavi::UIResult*>(manager->GetLoadedScene(SceneID::Result));
    ASSERT_NE(result, nullptr);
    // Waits frame by frame for the star sequence, with a limit of ten seconds so that a stuck
    // sequence fails instead of hanging.
    for (int i = 0; i < 600 && !result->SequenceDone(); ++i)
        Seconds(1.0f / 60.0f);
    Seconds(0.3f);
    KeepScreenshot("result");
    EXPECT_EQ(result->coinText->GetText(), "18");
    Tap(CentreOf(*result, "Next"));
    // The first press locks the buttons at once, so a second one cannot pay the coins twice while
    // they fly.
    EXPECT_FALSE(result->CanClick());
    Seconds(0.8f);
    KeepScreenshot("result-coins");
    Seconds(3.0f);
    EXPECT_EQ(Tavi::Profile::Instance()->CoinAmount(), 138);
    // Left, and kept for the next win.
    const auto& shown = manager->VisibleScenes();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), result), shown.end());
    // The screen is switched off, not destroyed, which is why the pointer taken earlier can still
    // be read.
    EXPECT_FALSE(result->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Tavi::UIGlobal::Current()->coinText->GetText(), "138");
}

TEST_F(AuthoredScreensTest, TheBotPressesNextAndEndsTheRunAfterItsLevels) {
    auto* bot = Engine::SceneObject::Create("bot")->AddComponent<Tavi::ScreensBot>();
    // The run is limited to two levels, and finishing the second makes the bot quit the world.
    bot->levels = 2;
    Tavi::Profile* profile = Tavi::Profile::Instance();  // the run ends with the services
    profile->SetCoinAmount(0);
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        // The profile already stands one level past the one just won when the result screen opens,
        // so winning level 1 is shown with level 2 set.
        profile->SetLevel(level + 1);
        gameplay.match = 1.0f;
        manager->OpenScene(SceneID::Result);
        // Up to 15 seconds for the bot to press next by itself; the loop ends as soon as its count
        // reaches this level.
        for (int i = 0; i < 900 && bot->MovedOn() < level; ++i)
            world.Tick(1.0f / 60.0f);
        EXPECT_EQ(bot->MovedOn(), level);
        // Each perfect win adds 20, so the total is 20 after the first round and 40 after the
        // second.
        EXPECT_EQ(profile->CoinAmount(), 20 * level);
    }
    EXPECT_TRUE(world.IsQuitting());
}

// Whatever the mode, the bot leaves a popup by its own way out: no rating, no quitting.
TEST_F(AuthoredScreensTest, EveryBotModeLeavesEveryPopupWithoutAnsweringIt) {
    // The popups open above the home screen, so a tap that misses its target could start the game;
    // the empty call list at the end rules that out.
    const auto home = Open<Tavi::UIHome>(SceneID::Home);
    ASSERT_NE(home, nullptr);
    for (Tavi::Autoplay::Mode mode : {Tavi::Autoplay::Mode::Perfect, Tavi::Autoplay::Mode::Random,
                                      Tavi::Autoplay::Mode::Rewards}) {
        auto* bot = Engine::SceneObject::Create("bot")->AddComponent<Tavi::ScreensBot>();
        bot->mode = mode;
        for (SceneID popup : {SceneID::Rate, SceneID::Exit, SceneID::Settings}) {
            SCOPED_TRACE(std::string(Tavi::Autoplay::Name(mode)) + " on " +
                         Tavi::SceneNames::GetSceneName(popup));
            manager->OpenPopup(popup);
            bool shown = false;
            // The stack is also empty before the popup appears, so the loop waits until the popup
            // has been on top once and is gone again. The limit is three seconds per popup.
            for (int i = 0; i < 180 && !(shown && TopPopup() == SceneID::END); ++i) {
                world.Tick(1.0f / 60.0f);
                shown = shown || TopPopup() == popup;
            }
            EXPECT_TRUE(shown);
            EXPECT_EQ(TopPopup(), SceneID::END);
            // A closed popup stays loaded, so its way out can still be looked up here.
            EXPECT_NE(Tavi::ScreensBot::WayOut(*manager->GetLoadedScene(popup)), nullptr);
        }
        // The bot is removed at once; otherwise it would act next to the bot of the following
        // mode.
        Engine::DestroyImmediate(&bot->GetSceneObject());
    }
    for (const std::string& event : Events())
        EXPECT_EQ(event.rfind("rate_select", 0), std::string::npos) << event;
    EXPECT_TRUE(Engine::UrlLauncher::Current().Requests().empty()) << "no store page";
    EXPECT_FALSE(world.IsQuitting());
    EXPECT_TRUE(gameplay.calls.empty());
}

TEST_F(AuthoredScreensTest, InItsRewardsModeTheBotReplaysOnceThenWatchesForDoubleCoins) {
    // The one second video may be closed after half of it, and the service is in place before Init
    // is called.
    Sdk::Services::Get().ads = std::make_unique<Sdk::LocalAds>(
        Sdk::LocalAds::Settings{
            .loadDelaySeconds = 0.2, .rewardedSeconds = 1.0, .rewardedCloseAfterSeconds = 0.5},
        Sdk::LocalAds::Overrides{});
    Tavi::Ads::Instance()->Init("test-key");
    auto* bot = Engine::SceneObject::Create("bot")->AddComponent<Tavi::ScreensBot>();
    bot->mode = Tavi::Autoplay::Mode::Rewards;
    Tavi::Profile::Instance()->SetLevel(4);
    Tavi::Profile::Instance()->SetCoinAmount(0);
    gameplay.match = 1.0f;
    manager->OpenScene(SceneID::Result);
    for (int i = 0; i < 900 && !bot->Replayed(); ++i)
        world.Tick(1.0f / 60.0f);
    ASSERT_TRUE(bot->Replayed());
    Seconds(1.0f);
    // The profile stood at 4 after the win, so replaying takes it back to 3.
    EXPECT_EQ(Tavi::Profile::Instance()->Level(), 3) << "back to the level just played";
    // A replay does not count as moving on, which is why the second half below starts from zero.
    EXPECT_EQ(bot->MovedOn(), 0);

    // The level is set forward again to stand for winning the replayed level.
    Tavi::Profile::Instance()->SetLevel(4);
    manager->OpenScene(SceneID::Result);
    bool watched = false;
    for (int i = 0; i < 1800 && bot->MovedOn() < 1; ++i) {
        world.Tick(1.0f / 60.0f);
        // The video is on screen for part of the wait, so the flag keeps the moment it was seen.
        watched =
            watched || Sdk::Services::Get().ads->Showing() == Sdk::LocalAds::View::RewardedVideo;
    }
    EXPECT_TRUE(watched);
    EXPECT_EQ(bot->MovedOn(), 1);
    // One perfect win of 20 doubled by the video gives 40; the replayed win must have added
    // nothing.
    EXPECT_EQ(Tavi::Profile::Instance()->CoinAmount(), 40);
}

TEST_F(AuthoredScreensTest, TheCollectionShowsTheNewestGroupOfThreeAndPaysACompleteOne) {
    Tavi::Profile& profile = *Tavi::Profile::Instance();
    const std::vector<std::string> names = Tavi::AssetManager::Instance()->Boxes();
    ASSERT_EQ(names.size(), 4u);
    // Four unlocks over four names give each box once.
    for (int i = 0; i < 4; ++i)
        profile.UnlockBox(names[static_cast<std::size_t>(i) % names.size()]);
    profile.SetCoinAmount(0);

    // The fourth box starts a new group: alone on the first shelf, no gift.
    auto* collection = Open<Tavi::BoxCollection>(SceneID::BoxCollection);
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(collection->Shown().size(), 1u);
    ASSERT_EQ(collection->shelves.size(), 3u);
    const Engine::Transform& box = collection->Shown()[0]->GetTransform();
    // The box stands 0.1 above the position of its shelf, in the same local space.
    EXPECT_EQ(box.LocalPosition(),
              collection->shelves[0]->LocalPosition() + Engine::Vector3(0, 0.1f, 0));
    // The name is compared as a prefix, because a built object's name may carry more after the
    // box's own name.
    EXPECT_EQ(collection->Shown()[0]->Name().rfind(names[3], 0), 0u);
    Seconds(2.0f);
    // The box grows into place, so its scale is read after two seconds.
    EXPECT_NEAR(box.LocalScale().x, Tavi::BoxCollection::BOX_SCALE, 1e-4);
    EXPECT_TRUE(collection->nextButton->ActiveSelf());
    EXPECT_FALSE(collection->GiftRunning());
    KeepScreenshot("box-collection-fourth");
    EXPECT_EQ(profile.CoinAmount(), 0);
    // The screen is closed before the profile changes, because the shown group is read again when
    // it opens.
    manager->CloseScene(SceneID::BoxCollection);
    Seconds(1.0f);

    // The sixth completes boxes 4-6: the gift box opens and pays 150 coins.
    profile.UnlockBox(names[0]);
    profile.UnlockBox(names[1]);
    collection = Open<Tavi::BoxCollection>(SceneID::BoxCollection);
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(collection->Shown().size(), 3u);
    EXPECT_EQ(collection->Shown()[2]->Name().rfind(names[1], 0), 0u);
    // With the group complete the next button stays hidden at first, while the gift is still to
    // come.
    EXPECT_FALSE(collection->nextButton->ActiveSelf());
    Seconds(2.2f);
    KeepScreenshot("box-collection-gift");
    Seconds(1.3f);
    KeepScreenshot("box-collection-coins");
    // The loop stops at the first payment, so the exact check below also proves that the 150
    // arrive in one sum.
    for (int i = 0; i < 600 && profile.CoinAmount() == 0; ++i)
        world.Tick(1.0f / 60.0f);
    EXPECT_EQ(profile.CoinAmount(), 150);
    EXPECT_FALSE(collection->upgradeBoxUI->ActiveSelf()) << "coins need no offer";
}

TEST_F(AuthoredScreensTest, TheGiftOpensForAWatchedVideoAndPaysOneOfThreeAmounts) {
    // Closing at 1.0 second is later than the 0.6 the video lasts, so the reward is earned.
    RunGift(1.0, true);
}

TEST_F(AuthoredScreensTest, ASkippedVideoLeavesTheGiftClosedAndNextStillLeavesOnce) {
    // At 0.3 seconds the video can already be closed, from 0.2 on, but has not reached its end at
    // 0.6.
    RunGift(0.3, false);
}

TEST_F(AuthoredScreensTest, TheChestRoomOpensItsChestsToTapsAndLeavesByItsButtons) {
    Tavi::Profile& profile = *Tavi::Profile::Instance();
    profile.SetLevel(16);
    // Three keys allow three chests, which sets how many taps follow.
    profile.SetKeyAmount(3);
    profile.SetCoinAmount(0);
    auto* room = Open<Tavi::UIChestRoom>(SceneID::ChestRoom);
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->chestArray.size(), 9u);
    ASSERT_EQ(room->keyArray.size(), 3u);
    // At level 16 the best prize is 150 coins, and the label must show the same number.
    EXPECT_EQ(room->rewardItem, Tavi::RewardItem(150, ""));
    EXPECT_EQ(room->cointext->GetText(), "150");
    EXPECT_TRUE(room->keyGroup->ActiveInHierarchy());
    Seconds(1.2f);
    KeepScreenshot("chest-room");

    // Three taps on chests open three of them, as many as the keys allow.
    for (int i : {0, 4, 8}) {
        const auto* rect =
            dynamic_cast<const Engine::RectTransform*>(&room->chestArray[i]->GetTransform());
        Tap(rect->ScreenRect().Center());
        Seconds(0.3f);
        EXPECT_TRUE(room->chestArray[i]->Opened()) << i;
    }
    EXPECT_EQ(profile.KeyAmount(), 0);
    // Single prizes are not known beforehand; the sum of three has to lie between 30 and 150.
    EXPECT_GE(profile.CoinAmount(), 30);
    EXPECT_LE(profile.CoinAmount(), 150);
    Seconds(0.5f);
    EXPECT_TRUE(room->watchAdsGroup->ActiveInHierarchy());
    KeepScreenshot("chest-room-video");

    // As after a watched video: the special chest holds the best prize and glows.
    room->keyAmount = Tavi::UIChestRoom::ROOM_KEYS;
    room->special1ads = true;
    room->openCountToSpecial1 = 4;
    room->Refresh();
    Tap(CentreOf(*room, "UI/Chests/Chest1"));
    Seconds(0.8f);
    EXPECT_EQ(room->chestArray[1]->Item(), Tavi::RewardItem(150, ""));
    EXPECT_TRUE(room->chestArray[1]->bestGroup->ActiveInHierarchy());
    KeepScreenshot("chest-room-best");

    // The way out without a video, offered once the keys are spent.
    room->keyAmount = 0;
    room->Refresh();
    Engine::SceneObject* decline =
        Tavi::ChestRoomBot::ButtonCalling(*room->watchAdsGroup, *room, "Close");
    ASSERT_NE(decline, nullptr);
    EXPECT_NE(Tavi::ChestRoomBot::ButtonCalling(*room->watchAdsGroup, *room, "GetKey"), nullptr);
    // The tap may close the room within its frame: a room already gone has left too.
    const Engine::Ref<Tavi::UIChestRoom> left = room;
    Tap(dynamic_cast<Engine::RectTransform&>(decline->GetTransform()).ScreenRect().Center());
    // The order matters: if the room is already destroyed, the left side is true and Closing is
    // not called on it.
    EXPECT_TRUE(!left || left->Closing());
}

TEST_F(AuthoredScreensTest, AfterTheNinthChestTheChestRoomShowsOnlyItsCloseButton) {
    Tavi::Profile& profile = *Tavi::Profile::Instance();
    profile.SetKeyAmount(3);
    profile.SetLevel(10);
    auto* room = Open<Tavi::UIChestRoom>(SceneID::ChestRoom);
    ASSERT_NE(room, nullptr);
    // Level 10 offers a character the player does not own yet.
    ASSERT_TRUE(room->randomSkin);
    EXPECT_TRUE(room->bestSkin->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(room->bestCoin->ActiveInHierarchy());
    KeepScreenshot("chest-room-character");
    // The chests are opened directly, without taps. Whenever the keys run out they are refilled
    // and the display refreshed, since a chest needs a key to open.
    for (int i = 0; i < 9; ++i) {
        if (room->keyAmount == 0) {
            room->keyAmount = Tavi::UIChestRoom::ROOM_KEYS;
            room->Refresh();
        }
        room->chestArray[i]->Open();
    }
    Seconds(1.0f);
    // With no chest left, keys and videos have no use, so their groups must be hidden even if a
    // key remains.
    EXPECT_TRUE(room->closeGroup->ActiveInHierarchy());
    EXPECT_FALSE(room->keyGroup->ActiveInHierarchy());
    EXPECT_FALSE(room->watchAdsGroup->ActiveInHierarchy());
    // Opening the nine chests must have turned up the best prize somewhere, whatever the order:
    // the character is now owned and also the one in use.
    EXPECT_TRUE(profile.CharacterSkinOwned(room->rewardItem.skinId));
    EXPECT_EQ(profile.CharacterSkinName(), room->rewardItem.skinId);
    KeepScreenshot("chest-room-done");
    Engine::SceneObject* close =
        Tavi::ChestRoomBot::ButtonCalling(*room->closeGroup, *room, "Close");
    ASSERT_NE(close, nullptr);
    // The reference is taken before the tap, because the room may be gone when Tap returns.
    const Engine::Ref<Tavi::UIChestRoom> left = room;
    Tap(dynamic_cast<Engine::RectTransform&>(close->GetTransform()).ScreenRect().Center());
    EXPECT_TRUE(!left || left->Closing());
}

}  // namespace
