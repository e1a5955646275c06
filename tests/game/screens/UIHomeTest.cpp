/*
 * Tests the home screen from opening to leaving: the fade, the level label, the rating request,
 * the nudges of the shop button, and the ways out to play, popups and the shop. The fixture
 * registers builders for scenes and popups, and its helpers open and close Home through the scene
 * manager, with a second after closing so that the fade is over before the next visit. What one
 * visit stores in the profile or statistics shapes the next, so several tests open the screen more
 * than once and depend on the order of those visits.
 */
#include "game/screens/UIHome.h"

#include "ScreensFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/screens/UIGlobal.h"
#include "game/screens/UIRate.h"
#include "game/screens/UIShop.h"
#include "game/services/Config.h"

namespace {

using Tavi::SceneID;
using Tavi::UIHome;

class UIHomeTest : public Testing::ScreensFixture {
protected:
    // The shop button sits 600 units below the middle of the 1080x1920 screen.
    static constexpr Engine::Vector2 SHOP_BUTTON_AT{540, 360};
    // 140 units above the middle, clear of both buttons: the shop button covers y 260 to 460 and
    // the settings button y 1685 to 1835, so a tap here reaches the cake.
    static constexpr Engine::Vector2 CAKE_AT{540, 1100};

    void SetUp() override {
        ScreensFixture::SetUp();
        builders["Home"] = [](Engine::SceneObject& root) {
            auto* home = root.AddComponent<UIHome>();
            home->canvasGroup = root.AddComponent<Engine::CanvasGroup>();
            home->levelText = Child(root, "level")->GetSceneObject().AddComponent<Engine::Text>();
            Engine::RectTransform* settings = Child(root, "settings", {150, 150}, {400, 800});
            // Settings has an Image but no Button. The tap test uses it to show that a graphic
            // under the finger is enough to keep a tap from starting play.
            settings->GetSceneObject().AddComponent<Engine::Image>();
            home->settingsGO = &settings->GetSceneObject();
            Engine::RectTransform* shop = Child(root, "shop", {300, 200}, {0, -600});
            shop->GetSceneObject().AddComponent<Engine::Image>();
            home->shopButton = shop->GetSceneObject().AddComponent<Engine::Button>();
            Engine::RectTransform* highlight = Child(shop->GetSceneObject(), "highlight");
            home->shopButtonAnim = highlight->GetSceneObject().AddComponent<Engine::Animator>();
            home->shopButtonAnim->SetController(Swing(10.0f));
            // The highlight's animator starts off and the badge starts inactive, so whatever a
            // test finds switched on was switched on by the home screen.
            home->shopButtonAnim->SetEnabled(false);
            Engine::RectTransform* badge = Child(shop->GetSceneObject(), "badge", {50, 50});
            badge->GetSceneObject().AddComponent<Engine::Animator>()->SetController(Swing(15.0f));
            badge->GetSceneObject().SetActive(false);
            home->notification = &badge->GetSceneObject();
        };
        for (const char* popup : {"Rate", "Exit", "Settings"})
            builders[popup] = [](Engine::SceneObject& root) {
                root.AddComponent<Tavi::PopupTemplate>();
            };
        builders["GlobalUI"] = [](Engine::SceneObject& root) {
            root.AddComponent<Tavi::UIGlobal>();
        };
        profile = Tavi::Profile::Instance();
    }

    UIHome* OpenHome() {
        auto* home = Open<UIHome>(SceneID::Home);
        // A fatal assertion needs a void function, so a failed open is just reported here and the
        // caller still gets the null pointer.
        EXPECT_NE(home, nullptr);
        return home;
    }
    void CloseHome() {
        manager->CloseScene(SceneID::Home);
        Seconds(1);
    }
    static Engine::Animator* Badge(const UIHome& home) {
        return home.notification->GetComponent<Engine::Animator>();
    }
    /// A controller whose one state swings its object about z for ever.
    static std::shared_ptr<Engine::AnimatorController> Swing(float degrees) {
        Engine::AnimationTrack track;
        track.property = Engine::AnimatedProperty::LocalEulerAngles;
        // The first and last keys are equal, so the loop joins without a jump.
        track.keys = {
            {0.0f, Engine::Vector3(0)}, {0.3f, {0, 0, degrees}}, {0.6f, Engine::Vector3(0)}};
        Engine::AnimatorState state;
        state.name = "swing";
        state.clip.loop = true;
        state.clip.tracks = {track};
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->states = {state};
        return controller;
    }
    std::vector<SceneID> Popups() const {
        std::vector<SceneID> ids;
        for (Tavi::SceneBase* popup : manager->VisiblePopups())
            ids.push_back(popup->Id());
        return ids;
    }

    Tavi::Profile* profile = nullptr;
};

TEST_F(UIHomeTest, ShowsTheLevelAndFadesIn) {
    profile->SetLevel(12);
    manager->OpenScene(SceneID::Home);
    // Three frames leave the fade under way, so the low alpha and the busy manager can be seen
    // before the next 0.6 s finish it.
    Frames(3);
    auto* home = dynamic_cast<UIHome*>(manager->GetLoadedScene(SceneID::Home));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->levelText->GetText(), "LEVEL 12");
    EXPECT_LT(home->canvasGroup->Alpha(), 0.5f);
    EXPECT_TRUE(manager->IsBusy()) << "the open waits for the fade";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(home->canvasGroup->Alpha(), 1.0f);
    EXPECT_FALSE(manager->IsBusy());
    // A level chosen while the screen is up (the level chooser of the settings popup).
    profile->SetLevel(8);
    Frames(1);
    EXPECT_EQ(home->levelText->GetText(), "LEVEL 8");
}

TEST_F(UIHomeTest, TheRatingRequestComesOnceOnExactlyTheConfiguredLevel) {
    const int ratingLevel = Tavi::Config::Instance()->GamesForRating();
    // One level below the configured one comes first, to show that the request is tied to that
    // level and is not made on the way to it.
    profile->SetLevel(ratingLevel - 1);
    OpenHome();
    EXPECT_TRUE(Popups().empty());
    CloseHome();

    profile->SetLevel(ratingLevel);
    OpenHome();
    EXPECT_EQ(Popups(), std::vector<SceneID>{SceneID::Rate});
    EXPECT_EQ(Events(), std::vector<std::string>{"rate_show_dialog"});
    EXPECT_TRUE(Tavi::Statistics::Instance()->RatingRequestShown());
    manager->ClosePopup();
    CloseHome();

    OpenHome();  // a replay of the same level
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(UIHomeTest, TheShopButtonNudgesByCoinsAndOwnedCharacters) {
    struct Case {
        const char* what;
        int coins;
        bool ownsAll;
        bool firstOffer;
        bool bounce;
        bool badge;
        bool highlight;
    };
    // The rows share one profile and run in order. The "berry" skin is not taken away again, so
    // the rows with ownsAll come last, while coins and the first-offer flag are set afresh for
    // each row.
    const Case cases[] = {
        {"no coins, one character", 0, false, true, false, false, false},
        {"first offer bounces", 500, false, true, true, false, true},
        {"a later offer shows the badge", 500, false, false, false, true, true},
        {"coins but nothing left to buy", 500, true, false, false, false, true},
        {"every character, no coins", 0, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->SetCoinAmount(c.coins);
        if (c.ownsAll)
            profile->AddCharacterSkin("berry");
        profile->SetFirstShowButtonShop(c.firstOffer);
        UIHome* home = OpenHome();
        // The bounce is read from the animator's enabled flag and the highlight from the object's
        // active flag, as the two differ: a later offer keeps the highlight on with the bounce
        // off.
        EXPECT_EQ(home->shopButtonAnim->Enabled(), c.bounce);
        EXPECT_EQ(home->notification->ActiveSelf(), c.badge);
        EXPECT_EQ(Badge(*home)->Enabled(), c.badge);
        EXPECT_EQ(home->shopButtonAnim->GetSceneObject().ActiveSelf(), c.highlight);
        // A bounce is what spends the flag. In the first row there are no coins, so no bounce
        // comes and the flag stays true for a later visit; in the second it goes from true to
        // false.
        EXPECT_EQ(profile->FirstShowButtonShop(), c.firstOffer && !c.bounce)
            << "an offer is only ever new once";
        EXPECT_TRUE(home->shopButton->Interactable());
        CloseHome();
    }
}

TEST_F(UIHomeTest, TheBounceComesOnlyOnTheFirstOfferAndTheBadgeAfterIt) {
    profile->SetCoinAmount(600);
    UIHome* home = OpenHome();
    EXPECT_TRUE(home->shopButtonAnim->Enabled());
    EXPECT_FALSE(home->notification->ActiveSelf());
    CloseHome();
    home = OpenHome();
    EXPECT_FALSE(home->shopButtonAnim->Enabled());
    EXPECT_TRUE(home->notification->ActiveSelf());
    EXPECT_TRUE(Badge(*home)->IsPlaying());
    CloseHome();
    // Spent: the badge goes and the wobble is put straight.
    profile->SetCoinAmount(0);
    // An animator switched off in mid-swing would leave its object tilted, so both angles must be
    // back at 0, also on the badge that is now hidden.
    home = OpenHome();
    EXPECT_FALSE(home->notification->ActiveSelf());
    EXPECT_NEAR(home->notification->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(home->shopButtonAnim->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(UIHomeTest, ATapOnTheCakeStartsPlayOnceAndATapOnAButtonDoesNot) {
    UIHome* home = OpenHome();
    Tap(SHOP_BUTTON_AT);
    Tap({940, 1760});  // the settings button
    EXPECT_TRUE(gameplay.calls.empty());
    EXPECT_TRUE(home->Active());

    // The wish is made first so that starting play can be seen to withdraw it. It also opens the
    // overlay, which is why GlobalUI is the one scene left at the end.
    Tavi::UIGlobal::ShowCoinInfo();
    Tap(CAKE_AT);
    EXPECT_EQ(gameplay.Count("Play"), 1);
    EXPECT_FALSE(home->Active());
    EXPECT_FALSE(home->settingsGO->ActiveSelf());
    EXPECT_FALSE(Tavi::UIGlobal::CoinInfoWished());
    // The screen is already leaving, and this second tap must not start play again.
    Tap(CAKE_AT);
    Seconds(1);
    EXPECT_EQ(gameplay.Count("Play"), 1);
    EXPECT_TRUE(manager->VisibleScenes().size() == 1u &&
                manager->VisibleScenes()[0]->Id() == SceneID::GlobalUI)
        << "the home screen has closed";
}

TEST_F(UIHomeTest, ButtonsAndTheBackKeyOpenTheirPopups) {
    UIHome* home = OpenHome();
    home->Rate();
    Seconds(0.5f);
    EXPECT_EQ(Events(), std::vector<std::string>{"button_click_rate"});
    EXPECT_EQ(Popups(), std::vector<SceneID>{SceneID::Rate});
    manager->ClosePopup();
    home->Settings();
    Seconds(0.5f);
    EXPECT_EQ(Popups(), std::vector<SceneID>{SceneID::Settings});
    manager->ClosePopup();
    Seconds(0.5f);
    // A frame runs between press and release, so the home screen can see the key go down.
    Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
    Frames(1);
    Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
    Seconds(0.5f);
    EXPECT_EQ(Popups(), std::vector<SceneID>{SceneID::Exit});
}

TEST_F(UIHomeTest, TheShopButtonLeavesTheHomeScreenAndTheLevelForTheShop) {
    // Not kept after closing, so leaving the shop destroys it and UIShop::Instance() can be
    // checked for null.
    builders["Shop"] = [](Engine::SceneObject& root) {
        root.AddComponent<Tavi::UIShop>()->SetAliveAfterClose(false);
    };
    builders["Gameplay"] = [](Engine::SceneObject& root) { root.AddComponent<Tavi::Scene>(); };
    OpenHome()->Shop();
    Seconds(0.2f);
    EXPECT_TRUE(manager->loadingShield->GetSceneObject().ActiveSelf()) << "behind the shield";
    Seconds(2.0f);
    auto* shop = dynamic_cast<Tavi::UIShop*>(manager->GetLoadedScene(SceneID::Shop));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(Tavi::UIShop::Instance(), shop);
    EXPECT_EQ(gameplay.Count("HideBoxProgress"), 1);
    // Home may be gone or merely switched off by now, and either counts as left.
    const Tavi::SceneBase* home = manager->GetLoadedScene(SceneID::Home);
    EXPECT_TRUE(!home || !home->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(manager->loadingShield->GetSceneObject().ActiveSelf()) << "the shop hid it";
    EXPECT_TRUE(Tavi::UIGlobal::CoinInfoWished());

    shop->OnBackButtonPressed();
    Seconds(1.0f);
    EXPECT_EQ(Tavi::UIShop::Instance(), nullptr) << "left for the level";
    const Tavi::SceneBase* level = manager->GetLoadedScene(SceneID::Gameplay);
    EXPECT_TRUE(level && level->GetSceneObject().ActiveInHierarchy());
}

TEST_F(UIHomeTest, LeavingFadesOutWithTheShopButtonOff) {
    UIHome* home = OpenHome();
    manager->CloseScene(SceneID::Home);
    Frames(2);
    EXPECT_FALSE(home->shopButton->Interactable());
    EXPECT_TRUE(manager->IsBusy());
    Seconds(0.4f);
    EXPECT_FALSE(manager->IsBusy());
    // Home stays loaded after closing, which lets the test still read its pointer and find it
    // inactive.
    EXPECT_FALSE(home->GetSceneObject().ActiveSelf());
}

}  // namespace
