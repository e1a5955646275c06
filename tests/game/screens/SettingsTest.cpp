/*
 * Checks two settings panels. UISettingsTest opens the popup through the screen stack and compares
 * its switches with the preferences, the key-value store, the logged events and the page requests.
 * SettingsUITest builds a sliding strip straight on a canvas and follows its position and its
 * buttons over time. Many checks depend on counted frames: the waits are chosen to fall just
 * before and just after a time limit.
 */
#include "ScreensFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/UrlLauncher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/economy/Profile.h"
#include "game/framework/Preference.h"
#include "game/screens/AppLinks.h"
#include "game/screens/CustomToggle.h"
#include "game/screens/SettingsUI.h"
#include "game/screens/UISettings.h"

namespace {

using Tavi::UISettings;
using Names = std::vector<std::string>;

class UISettingsTest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // Only registers how the popup is built; the Open call below makes it run. The social
        // button starts hidden, as a player without VIP sees it.
        builders["Settings"] = [](Engine::SceneObject& root) {
            auto* settings = root.AddComponent<UISettings>();
            settings->sfxToggle = MakeToggle(root, "sound");
            settings->vibrateToggle = MakeToggle(root, "vibration");
            settings->colourSymbolsToggle = MakeToggle(root, "colourSymbols");
            settings->noAdsButton = &Child(root, "noAds")->GetSceneObject();
            settings->socialButton = &Child(root, "social")->GetSceneObject();
            settings->socialButton->SetActive(false);
        };
        settings = Open<UISettings>(Tavi::SceneID::Settings, true);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(settings, nullptr);
    }

    static Tavi::CustomToggle* MakeToggle(Engine::SceneObject& root, const std::string& name) {
        Engine::SceneObject& object = Child(root, name)->GetSceneObject();
        auto* toggle = object.AddComponent<Tavi::CustomToggle>();
        toggle->on = &Child(object, "on")->GetSceneObject();
        toggle->off = &Child(object, "off")->GetSceneObject();
        return toggle;
    }
    // True only when exactly the "on" picture is visible. With both or neither shown the answer is
    // false.
    static bool Shows(const Tavi::CustomToggle& toggle) {
        return toggle.on->ActiveSelf() && !toggle.off->ActiveSelf();
    }

    UISettings* settings = nullptr;
};

TEST_F(UISettingsTest, TheTogglesShowThePreferencesWhenOpened) {
    EXPECT_TRUE(Shows(*settings->sfxToggle));
    EXPECT_TRUE(Shows(*settings->vibrateToggle));
    manager->ClosePopup();
    Seconds(1);
    Tavi::Preference::Instance()->SetSfxOn(false);
    // The returned pointer is ignored and the checks go on through the one from SetUp, which
    // relies on the stack keeping the closed popup and showing the same object again.
    Open<UISettings>(Tavi::SceneID::Settings, true);
    EXPECT_FALSE(Shows(*settings->sfxToggle));
    EXPECT_TRUE(Shows(*settings->vibrateToggle));
}

TEST_F(UISettingsTest, TheColourSymbolSwitchStartsOffAndIsStoredForTheNextRun) {
    Tavi::Preference* preference = Tavi::Preference::Instance();
    EXPECT_FALSE(preference->ColourSymbolsOn());
    EXPECT_FALSE(Shows(*settings->colourSymbolsToggle));
    settings->ToggleColourSymbols();
    EXPECT_TRUE(preference->ColourSymbolsOn());
    EXPECT_TRUE(Shows(*settings->colourSymbolsToggle));
    EXPECT_TRUE(Events().empty()) << "only sound and vibration are logged";
    // The fallback is the opposite of the expected value: a key never written would read 0 here
    // and fail. The later check expects 0 and passes 1 for the same reason.
    EXPECT_EQ(Engine::KeyValueStore::Shared().GetInt(Tavi::Preference::OPTION_COLOUR_SYMBOLS, 0),
              1);
    manager->ClosePopup();
    Seconds(1);
    Open<UISettings>(Tavi::SceneID::Settings, true);
    EXPECT_TRUE(Shows(*settings->colourSymbolsToggle));
    // The next run reads the store afresh.
    auto* next = Engine::SceneObject::Create("NextRun")->AddComponent<Tavi::Preference>();
    EXPECT_TRUE(next->ColourSymbolsOn());
    EXPECT_TRUE(next->SfxOn() && next->VibrationOn()) << "the other switches keep theirs";
    settings->ToggleColourSymbols();
    EXPECT_EQ(Engine::KeyValueStore::Shared().GetInt(Tavi::Preference::OPTION_COLOUR_SYMBOLS, 1),
              0);
    // A third instance has only the store to go by, so it proves that switching off is saved as
    // well as switching on.
    EXPECT_FALSE(Engine::SceneObject::Create("ThirdRun")
                     ->AddComponent<Tavi::Preference>()
                     ->ColourSymbolsOn());
}

TEST_F(UISettingsTest, EachSwitchLogsAtMostOncePer2Seconds) {
    Tavi::Preference* preference = Tavi::Preference::Instance();
    // Sound goes off and on again at once. Only the first change is logged; the second still
    // changes the setting and the picture.
    settings->ToggleSfx();
    settings->ToggleSfx();
    EXPECT_TRUE(preference->SfxOn()) << "every switch changes the setting";
    EXPECT_TRUE(Shows(*settings->sfxToggle));
    settings->ToogleVibration();  // the other switch has a guard of its own
    EXPECT_FALSE(preference->VibrationOn());
    EXPECT_EQ(Events(), (Names{"settings_sound_off", "settings_vibrate_off"}));
    // After 114 frames the guard still holds, so this switch to off goes unlogged.
    Seconds(1.9f);
    settings->ToggleSfx();
    EXPECT_FALSE(preference->SfxOn());
    EXPECT_EQ(Events().size(), 2u);
    // Now 2.1 seconds after the first logged change. Had the silent switch at 1.9 seconds
    // restarted the guard, only 0.2 seconds would have passed and nothing would be logged here.
    Seconds(0.2f);
    settings->ToggleSfx();
    settings->ToogleVibration();
    EXPECT_EQ(Events(), (Names{"settings_sound_off", "settings_vibrate_off", "settings_sound_on",
                               "settings_vibrate_on"}));
}

TEST_F(UISettingsTest, TheGuardIgnoresTheTimeScaleAndOutlivesAClosedPopup) {
    settings->ToggleSfx();
    // With the scale at 0, scaled time stands still while the frames run, so the guard can only
    // expire if it counts unscaled time. The popup is closed meanwhile, so the guard must not
    // depend on its being open.
    Engine::Time::SetTimeScale(0.0f);
    manager->ClosePopup();
    Seconds(2.1f);
    // The scale is global and is put back before the popup is opened again.
    Engine::Time::SetTimeScale(1.0f);
    Open<UISettings>(Tavi::SceneID::Settings, true);
    settings->ToggleSfx();
    EXPECT_EQ(Events(), (Names{"settings_sound_off", "settings_sound_on"}));
}

TEST_F(UISettingsTest, TheVipFlagSwapsTheNoAdsAndSocialButtonsAtOnce) {
    EXPECT_TRUE(settings->noAdsButton->ActiveSelf());
    EXPECT_FALSE(settings->socialButton->ActiveSelf());
    Tavi::Profile::Instance()->SetVIP(true);
    // The popup stays open throughout; two frames are enough for it to follow the flag, in both
    // directions.
    Frames(2);
    EXPECT_FALSE(settings->noAdsButton->ActiveSelf());
    EXPECT_TRUE(settings->socialButton->ActiveSelf());
    Tavi::Profile::Instance()->SetVIP(false);
    Frames(2);
    EXPECT_TRUE(settings->noAdsButton->ActiveSelf());
    EXPECT_FALSE(settings->socialButton->ActiveSelf());
}

TEST_F(UISettingsTest, ButtonsLogAndTheSocialPageOpensInTheAppAndOnTheWeb) {
    settings->RemoveAds();
    settings->OpenSocialPage();
    EXPECT_EQ(Events(), (Names{"button_click_no_ads", "button_click_facebook"}));
    const auto& requests = Engine::UrlLauncher::Current().Requests();
    // Both requests come from OpenSocialPage, the app link first and then the web page. RemoveAds
    // adds an event but opens nothing. ASSERT guards the indexing below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, Tavi::AppLinks::SocialDeepLink());
    EXPECT_EQ(requests[1].url, Tavi::AppLinks::SocialWebPage());
    EXPECT_TRUE(requests[0].accepted) << "the deep link's scheme is allowed";
    EXPECT_TRUE(requests[1].accepted);
}

TEST_F(UISettingsTest, CloseTakesThePopupDownAndTheBackKeyDoesNot) {
    // The same key press that closes the rating and exit popups must leave this one standing.
    Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
    Frames(1);
    Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
    Seconds(0.5f);
    EXPECT_EQ(manager->VisiblePopups().size(), 1u);
    settings->Close();
    Seconds(1);
    EXPECT_TRUE(manager->VisiblePopups().empty());
}

class SettingsUITest : public Testing::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The panel is not a popup, so it is built directly. The batch keeps it from waking before
        // its strip and buttons are in place.
        world.BeginLifecycleBatch();
        Engine::SceneObject* root = Engine::SceneObject::Create("Canvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        panel = root->AddComponent<Tavi::SettingsUI>();
        // The strip's height of 300 is also the distance it travels, which is where the -300 in
        // the sliding test comes from.
        panel->slider = Child(*root, "strip", {200, 300});
        for (const char* name : {"sound", "vibration"}) {
            panel->items.push_back(Child(panel->slider->GetSceneObject(), name)
                                       ->GetSceneObject()
                                       .AddComponent<Engine::Button>());
        }
        world.EndLifecycleBatch();
        Seconds(0.5f);
    }
    // Asks whether every button is in the expected state, so passing false means all are off, not
    // merely some. An empty list would count as true; SetUp puts two buttons in.
    bool AllInteractable(bool expected) const {
        return std::all_of(panel->items.begin(), panel->items.end(),
                           [&](const auto& item) { return item->Interactable() == expected; });
    }

    Tavi::SettingsUI* panel = nullptr;
};

TEST_F(SettingsUITest, StartsClosedWithItsControlsOff) {
    EXPECT_FALSE(panel->Value());
    EXPECT_EQ(panel->slider->AnchoredPosition().y, 0.0f);
    EXPECT_TRUE(AllInteractable(false));
}

TEST_F(SettingsUITest, OpeningSlidesTheStripOutAndWakesTheControlsAfterTheSlide) {
    // The value flips at once, while the strip and the buttons follow later.
    panel->Toggle();
    EXPECT_TRUE(panel->Value());
    // At 0.3 seconds the slide is still running and the buttons must not react yet; at 0.5 seconds
    // in all it has finished.
    Seconds(0.3f);
    EXPECT_TRUE(AllInteractable(false));
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(panel->slider->AnchoredPosition().y, -300.0f);
    EXPECT_TRUE(AllInteractable(true));
    panel->Toggle();
    Seconds(0.5f);
    EXPECT_FALSE(panel->Value());
    EXPECT_FLOAT_EQ(panel->slider->AnchoredPosition().y, 0.0f);
    EXPECT_TRUE(AllInteractable(false));
}

TEST_F(SettingsUITest, ClosedBeforeTheSlideEndsItEndsClosed) {
    panel->Toggle();
    // Closes the strip while the opening slide and its timer are still pending. The full second
    // that follows is longer than either, so a leftover opening timer would have fired and
    // switched the buttons on by the time of the checks.
    Seconds(0.2f);
    panel->Toggle();
    Seconds(1.0f);
    EXPECT_FALSE(panel->Value());
    EXPECT_FLOAT_EQ(panel->slider->AnchoredPosition().y, 0.0f);
    EXPECT_TRUE(AllInteractable(false)) << "the later timer, from closing, wins";
}

}  // namespace
