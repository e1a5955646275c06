/*
 * Drives the character shop screen through a scene tree built in code, with no authored scene
 * file. Each test prepares the shared profile, opens the shop through the scene manager, acts on
 * it and lets time pass with Seconds or Frames before checking. Results are read from four places:
 * the profile, the shop's widgets, the event log and the scenes the manager has loaded. Order
 * matters: the catalogue size has to be fixed before the fixture's SetUp, and a shop pointer
 * serves only while its scene is loaded.
 */
#include "game/screens/UIShop.h"

#include "ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/screens/CharacterItemView.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"
#include "sdk/LocalAds.h"

namespace {

using Tavi::SceneID;
using Tavi::UIShop;

// A shop of two pages of three cards over a catalogue of `skins` characters; the first one is
// owned from the start.
class UIShopTest : public Testing::ScreensFixture {
protected:
    // Two pages of three. With the default four skins, cards 4 and 5 have no character, which is
    // how the hiding of extra cards gets tested.
    static constexpr int CARDS = 6;

    // Builds ids c0, c1 and so on, in order, so card i shows character "c" + i; the tests rely on
    // that match. The comma goes in front of each entry but the first, which keeps the JSON valid
    // for any count, zero included.
    std::string Catalogue() const override {
        std::string json = R"({"characterSkins":[)";
        for (int i = 0; i < skins; ++i) {
            json += (i ? "," : "") + std::string(R"({"id":"c)") + std::to_string(i) +
                    R"(","image":"Characters/c","name":"Classic"})";
        }
        return json + "]}";
    }

    // The builders only register functions by scene name; the tree is made when the manager opens
    // that scene. The lambdas capture nothing, so they may run at any later time without depending
    // on locals of SetUp.
    void SetUp() override {
        ScreensFixture::SetUp();
        builders["Shop"] = [](Engine::SceneObject& root) {
            auto* shop = root.AddComponent<UIShop>();
            shop->SetAliveAfterClose(false);  // as authored: each visit is a fresh shop
            shop->priceText = Child(root, "price")->GetSceneObject().AddComponent<Engine::Text>();
            Engine::RectTransform* unlock = Child(root, "unlock", {300, 150}, {-200, -700});
            unlock->GetSceneObject().AddComponent<Engine::Image>();
            shop->unlockRandomButton = unlock->GetSceneObject().AddComponent<Engine::Button>();
            Engine::RectTransform* view = Child(root, "scroll", {1080, 600});
            view->GetSceneObject().AddComponent<Engine::Image>();
            shop->scroll = view->GetSceneObject().AddComponent<Engine::ScrollRect>();
            Engine::RectTransform* content = Child(view->GetSceneObject(), "content", {2160, 600});
            // Anchors and pivot at the left middle make x run from the left edge of the view. The
            // content is 2160 wide in a view of 1080, so normalized position 0 is the first page
            // and 1 the second.
            content->SetAnchorMin({0, 0.5f});
            content->SetAnchorMax({0, 0.5f});
            content->SetPivot({0, 0.5f});
            shop->scroll->SetContent(content);
            shop->scroll->SetVertical(false);
            for (int i = 0; i < CARDS; ++i) {
                // Integer division gives the page and the remainder the column: card 4 is page 1,
                // column 1, so x = PAGE_WIDTH + 200 + 340.
                const float x = (i / 3) * UIShop::PAGE_WIDTH + 200.0f + (i % 3) * 340.0f;
                Engine::RectTransform* card = Child(content->GetSceneObject(),
                                                    "card" + std::to_string(i), {300, 300}, {x, 0});
                card->SetAnchorMin({0, 0.5f});
                card->SetAnchorMax({0, 0.5f});
                auto* item = card->GetSceneObject().AddComponent<Tavi::CharacterItemView>();
                Engine::SceneObject& object = card->GetSceneObject();
                item->image =
                    Child(object, "image")->GetSceneObject().AddComponent<Engine::Image>();
                item->selectButton = &Child(object, "select")->GetSceneObject();
                item->selectedIcon =
                    Child(object, "tick")->GetSceneObject().AddComponent<Engine::Image>();
                item->unknown = &Child(object, "unknown")->GetSceneObject();
                item->panel = Child(object, "panel");
                // Order of insertion is the card index used by Card() and by the tests, so it must
                // follow the catalogue order.
                shop->characterItems.emplace_back(item);
            }
            for (int i = 0; i < 2; ++i)
                shop->dots.emplace_back(Child(root, "dot" + std::to_string(i))
                                            ->GetSceneObject()
                                            .AddComponent<Engine::Image>());
        };
        // What the shop goes back to.
        builders["Gameplay"] = [](Engine::SceneObject& root) { root.AddComponent<Tavi::Scene>(); };
        builders["GlobalUI"] = [](Engine::SceneObject& root) {
            root.AddComponent<Tavi::UIGlobal>();
        };
        profile = Tavi::Profile::Instance();
    }

    // The data goes to the scene as its opening argument. The second of waiting lets the opening
    // finish before the lookup. EXPECT_NE does not stop the test, so null can be returned after a
    // failure.
    UIShop* OpenShop(std::any data = {}) {
        manager->OpenScene(SceneID::Shop, std::move(data));
        Seconds(1.0f);
        auto* shop = dynamic_cast<UIShop*>(manager->GetLoadedScene(SceneID::Shop));
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    /// Buys through the unlock button and waits for the scroll and the pause after it.
    void UnlockRandom(UIShop& shop) {
        shop.UnlockRandom();
        // The extra 0.1 s carries the clock past the end of both waits, so the purchase is
        // finished when this returns.
        Seconds(UIShop::SCROLL_SECONDS + UIShop::BUY_DELAY + 0.1f);
    }
    bool LoadingShown() const { return manager->loadingShield->GetSceneObject().ActiveSelf(); }
    const Tavi::ShopItemView& Card(const UIShop& shop, int i) const {
        return *shop.characterItems[i].Get();
    }

    // Read by Catalogue(), so a derived fixture changes it in its constructor, which runs before
    // SetUp.
    int skins = 4;
    Tavi::Profile* profile = nullptr;
};

// Fills all six cards, leaving five characters to buy and some of them on each page.
class SixCharacterShopTest : public UIShopTest {
protected:
    SixCharacterShopTest() { skins = 6; }
};

TEST_F(SixCharacterShopTest, EachPurchaseCostsTheNextPriceUntilThreeThousand) {
    UIShop* shop = OpenShop();
    // Five characters to buy, each with the purchase count a player could have reached.
    const struct {
        int boughtBefore;
        int price;
    } cases[] = {{0, 500}, {1, 1000}, {5, 3000}, {6, 3000}, {9, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boughtBefore);
        // The purchase count is separate from the owned skins, so setting it moves the price along
        // without using up characters.
        profile->SetBuyCharCount(c.boughtBefore);
        // The 40 spare coins show that exactly the price is taken: 540 - 500 leaves 40, and so on
        // for each case.
        profile->SetCoinAmount(c.price + 40);
        // The shop is already open, so it has to read the new count and balance again before the
        // label is checked.
        shop->RefreshUnlockButton();
        EXPECT_EQ(shop->priceText->GetText(), std::to_string(c.price));
        const int owned = profile->CharacterSkinAmount();
        UnlockRandom(*shop);
        EXPECT_EQ(profile->CoinAmount(), 40);
        EXPECT_EQ(profile->CharacterSkinAmount(), owned + 1);
        EXPECT_EQ(profile->BuyCharCount(), c.boughtBefore + 1);
    }
}

TEST_F(UIShopTest, APurchaseLogsSelectionThenUnlockInThisOrderAndSelectsTheNewCharacter) {
    // Exactly the first price. The purchase leaves 0 coins, which is why the button is expected to
    // be off at the end.
    profile->SetCoinAmount(500);
    UIShop* shop = OpenShop();
    // Opening the shop may log events too, so only those after this mark are compared.
    const std::size_t before = Events().size();
    UnlockRandom(*shop);
    // The draw is random, so the expected event names are built from whichever character was
    // bought.
    const std::string bought = profile->CharacterSkinName();
    ASSERT_NE(bought, "c0");
    const std::vector<std::string> all = Events();
    const std::vector<std::string> events(all.begin() + before, all.end());
    EXPECT_EQ(events,
              (std::vector<std::string>{"character_select_shop_" + bought, "item_select_" + bought,
                                        "unlock_ramdom_1", "unlock_item_in_shop"}));
    const auto& records = Sdk::Services::Get().analytics->Journal().Records();
    EXPECT_EQ(records.back()["params"]["item_name"], bought);
    ASSERT_NE(shop->SelectedSkin(), nullptr);
    EXPECT_EQ(shop->SelectedSkin()->Data().id, bought);
    EXPECT_TRUE(shop->SelectedSkin()->selectedIcon->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Card(*shop, 0).selectedIcon->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(Card(*shop, 0).selectButton->ActiveSelf()) << "the old one can be chosen again";
    EXPECT_FALSE(shop->unlockRandomButton->Interactable()) << "no coins left for 1000";
}

TEST_F(SixCharacterShopTest, TheRandomPurchaseScrollsToTheDrawnCardsPageBeforeItBuys) {
    // At most two draws can stay on the first page, for c1 and c2, since c0 is owned. The third
    // must land on the second page, so the loop ends with several characters still unowned and
    // each draw takes the scrolling path.
    profile->SetCoinAmount(5000);
    UIShop* shop = OpenShop();
    // Draws until one lands on the second page.
    for (int i = 0; i < 5 && shop->Page() == 0; ++i) {
        shop->UnlockRandom();
        // Checked with no time passed: the state must change inside the call itself, and clear
        // only after the scroll and the pause.
        EXPECT_TRUE(shop->Unlocking());
        EXPECT_FALSE(shop->unlockRandomButton->Interactable()) << "off from the draw on";
        Seconds(UIShop::SCROLL_SECONDS + UIShop::BUY_DELAY + 0.1f);
        EXPECT_FALSE(shop->Unlocking());
    }
    ASSERT_EQ(shop->Page(), 1);
    EXPECT_NEAR(shop->scroll->HorizontalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_EQ(shop->dots[1]->GetColor(), Engine::Color::White());
    EXPECT_EQ(shop->dots[0]->GetColor(), Engine::Color(0.07f, 0.086f, 0.2f, 1.0f));
    // This compares strings, which matches the numeric order because the ids have a single digit.
    EXPECT_GE(shop->SelectedSkin()->Data().id, "c3") << "the card bought is on that page";
}

TEST_F(UIShopTest, WithOneCharacterLeftTheRandomPurchaseHappensAtOnce) {
    for (const char* id : {"c1", "c2"})
        profile->AddCharacterSkin(id);
    profile->SetCoinAmount(2000);
    UIShop* shop = OpenShop();
    // Calls the shop directly instead of the helper, whose waiting would hide whether the purchase
    // was immediate. The last character, c3, sits on the second page, so a scroll position still
    // at 0 really shows that scrolling was skipped.
    shop->UnlockRandom();
    EXPECT_FALSE(shop->Unlocking());
    EXPECT_TRUE(profile->CharacterSkinOwned("c3"));
    EXPECT_EQ(profile->CharacterSkinName(), "c3");
    EXPECT_FLOAT_EQ(shop->scroll->HorizontalNormalizedPosition(), 0.0f) << "no scroll";
    EXPECT_FALSE(shop->unlockRandomButton->GetSceneObject().ActiveSelf()) << "all owned now";
}

TEST_F(UIShopTest, WithEveryCharacterOwnedTheUnlockButtonIsHiddenAndDoesNothing) {
    for (const char* id : {"c1", "c2", "c3"})
        profile->AddCharacterSkin(id);
    profile->SetCoinAmount(5000);
    UIShop* shop = OpenShop();
    EXPECT_FALSE(shop->unlockRandomButton->GetSceneObject().ActiveSelf());
    shop->UnlockRandom();
    // Gives a delayed purchase time to show up before the balance is checked.
    Seconds(1.0f);
    EXPECT_EQ(profile->CoinAmount(), 5000);
    EXPECT_EQ(profile->BuyCharCount(), 0);
}

TEST_F(UIShopTest, WithoutTheCoinsTheButtonIsOffAndAPurchaseIsIgnored) {
    // One coin short of the first price, 500.
    profile->SetCoinAmount(499);
    UIShop* shop = OpenShop();
    EXPECT_TRUE(shop->unlockRandomButton->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(shop->unlockRandomButton->Interactable());
    // This call does not go through the button, so its disabled state cannot stop it; the shop
    // itself has to refuse. The card's own Buy() below is checked the same way.
    UnlockRandom(*shop);
    shop->characterItems[1]->Buy();
    EXPECT_EQ(profile->CoinAmount(), 499);
    EXPECT_EQ(profile->CharacterSkinAmount(), 1);
}

TEST_F(UIShopTest, CardsShowOwnedSelectedAndUnknownAndExtraCardsAreHidden) {
    // Gives three states at once: c0 selected, c2 owned but not selected, c1 and c3 unknown.
    profile->AddCharacterSkin("c2");
    UIShop* shop = OpenShop();
    for (int i = 0; i < CARDS; ++i) {
        SCOPED_TRACE(i);
        const Tavi::ShopItemView& card = Card(*shop, i);
        EXPECT_EQ(card.GetSceneObject().ActiveSelf(), i < skins);
        if (i >= skins)
            continue;
        const bool owned = i == 0 || i == 2;
        EXPECT_EQ(card.image->GetSceneObject().ActiveSelf(), owned);
        EXPECT_EQ(card.unknown->ActiveSelf(), !owned);
        EXPECT_EQ(card.selectedIcon->GetSceneObject().ActiveSelf(), i == 0);
        // Only an owned card that is not the current character offers selection, so the selected
        // card 0 shows its tick instead.
        EXPECT_EQ(card.selectButton->ActiveSelf(), i == 2);
    }
    EXPECT_EQ(shop->SelectedSkin(), &Card(*shop, 0));
}

TEST_F(UIShopTest, SelectingAnOwnedCardLogsItAndMakesItTheCharacter) {
    profile->AddCharacterSkin("c2");
    UIShop* shop = OpenShop();
    const std::size_t before = Events().size();
    shop->characterItems[3]->Select();  // not owned
    EXPECT_EQ(Events().size(), before);
    shop->characterItems[2]->Select();
    EXPECT_EQ(profile->CharacterSkinName(), "c2");
    const std::vector<std::string> all = Events();
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
              (std::vector<std::string>{"character_select_shop_c2", "item_select_c2"}));
    EXPECT_EQ(shop->SelectedSkin(), &Card(*shop, 2));
    EXPECT_TRUE(Card(*shop, 0).selectButton->ActiveSelf());
    shop->characterItems[2]->Select();  // already the character: no second change
    // The last event tells two things apart. The repeated click is still logged, but no
    // item_select_c2 follows it; had the click been ignored entirely, item_select_c2 would still
    // be last.
    EXPECT_EQ(Events().back(), "character_select_shop_c2");
}

TEST_F(UIShopTest, LeavingWithoutAChangeSkipsTheLoadingScreenAndAChangeOrTheOpenersWishDoesNot) {
    const struct {
        const char* name;
        bool change;
        std::any data;
        bool loading;
    } cases[] = {
        {"unchanged", false, {}, false},
        {"changed", true, {}, true},
        {"asked", false, std::any(true), true},
    };
    profile->AddCharacterSkin("c1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The profile outlives each case, and the "changed" case leaves c1 selected, so the
        // starting character is put back.
        profile->SetCharacterSkinName("c0");
        UIShop* shop = OpenShop(c.data);
        ASSERT_NE(shop, nullptr);
        if (c.change)
            shop->characterItems[1]->Select();
        shop->Close();
        // Two frames are enough to see whether closing raised the loading shield, before the
        // longer wait below lets the change of scenes finish.
        Frames(2);
        EXPECT_EQ(LoadingShown(), c.loading);
        Seconds(1.5f);
        EXPECT_EQ(manager->GetLoadedScene(SceneID::Shop), nullptr);
        ASSERT_NE(manager->GetLoadedScene(SceneID::Gameplay), nullptr);
        EXPECT_TRUE(manager->GetLoadedScene(SceneID::Gameplay)->GetSceneObject().ActiveSelf());
        // Closes what the shop returned to and lowers the shield, so the next case does not see
        // the shield left by this one.
        manager->CloseScene(SceneID::Gameplay);
        manager->HideLoading();
        Seconds(1.0f);
    }
}

TEST_F(UIShopTest, AWatchedVideoPaysOneHundredCoinsAndASkippedOneNothing) {
    const struct {
        const char* name;
        // The reward needs 0.6 s of viewing and closing is allowed from 0.2 s. Closing at 1.0 s
        // therefore pays, 400 + 100 = 500, while closing at 0.3 s is a skip and leaves 400.
        double autoClose;
        int coins;
    } cases[] = {{"watched", 1.0, 500}, {"skipped", 0.3, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs its own ad service, since the closing time is fixed in its settings.
        // Init comes after the replacement, and the half second that follows covers the 0.1 s load
        // delay.
        Sdk::Services::Get().ads = std::make_unique<Sdk::LocalAds>(
            Sdk::LocalAds::Settings{.loadDelaySeconds = 0.1,
                                    .rewardedSeconds = 0.6,
                                    .rewardedCloseAfterSeconds = 0.2,
                                    .autoCloseSeconds = c.autoClose},
            Sdk::LocalAds::Overrides{});
        Tavi::Ads::Instance()->Init("test-key");
        Seconds(0.5f);
        // One reward below the first price, so the button's state changes only if the video paid.
        profile->SetCoinAmount(400);
        UIShop* shop = OpenShop();
        EXPECT_FALSE(shop->unlockRandomButton->Interactable());
        shop->WatchAd();
        // Longer than the latest closing time, 1.0 s, so the outcome is settled in both cases.
        Seconds(2.0f);
        EXPECT_EQ(profile->CoinAmount(), c.coins);
        EXPECT_EQ(shop->unlockRandomButton->Interactable(), c.coins >= 500);
        const std::vector<std::string> events = Events();
        EXPECT_NE(std::find(events.begin(), events.end(), "reward_shop_click"), events.end());
        manager->CloseScene(SceneID::Shop);
        Seconds(1.0f);
    }
}

}  // namespace
