/*
 * Drives the start screen from its appearance to the tap that begins play. OnEnable resets the
 * state and brings the level text, the rating request, the shop button and the promo widget up to
 * date. Update then polls for a new level, for a promo that can play and for a tap outside the
 * interface. StartPlay clears `active`, which ends both the tap handling and the promo attempts
 * until the screen is enabled again.
 */
#include "game/screens/UIHome.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/economy/Profile.h"
#include "game/economy/ShopManager.h"
#include "game/economy/Statistics.h"
#include "game/framework/Localization.h"
#include "game/framework/SceneManager.h"
#include "game/framework/Utils.h"
#include "game/screens/GameplayPort.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"
#include "game/services/MiniXPromoManager.h"
#include "game/services/MiniXPromoView.h"

namespace Tavi {

namespace {
void LogEvent(const std::string& name) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent(name);
}

SceneManager* Manager() {
    return SceneManager::Instance();
}
}  // namespace

void UIHome::OnEnable() {
    Engine::FrameStats::Of(Engine::World::Current()).NoteHomeShown();
    active = true;
    // Zero differs from any level from 1 up, so RefreshLevelText writes the text even if the level
    // has not changed since the last visit.
    shownLevel = 0;
    RefreshLevelText();
    AskForRating();
    if (settingsGO)
        settingsGO->SetActive(true);
    if (shopButton) {
        shopButton->GetSceneObject().SetActive(true);
        shopButton->SetInteractable(true);
    }
    RefreshShopButton();
    // Cleared before the call, since ShowXPromo does nothing once the widget counts as shown. It
    // also needs `active`, which is set above.
    xpromoShown = false;
    ShowXPromo();
}

void UIHome::OnDisable() {
    StopXPromo();
}

// The video is prepared ahead, while the list is searched; the widget appears once it is ready.
void UIHome::ShowXPromo() {
    MiniXPromoManager* manager = MiniXPromoManager::Existing();
    if (!xpromo || xpromoShown || !active || !manager)
        return;
    manager->PrepareVideo();
    // While Play returns false the flag stays false, and Update tries again on the next frame.
    xpromoShown = xpromo->Play();
}

void UIHome::StopXPromo() {
    // Makes a second call harmless: after StartPlay has stopped the widget, OnDisable finds
    // nothing left to stop.
    if (!xpromoShown)
        return;
    xpromoShown = false;
    if (xpromo)
        xpromo->Stop();
}

void UIHome::AskForRating() {
    const Profile* profile = Profile::Instance();
    const Config* config = Config::Instance();
    Statistics* statistics = Statistics::Instance();
    if (!profile || !config || !statistics)
        return;
    // The level must equal the configured number. With a setting of 5, levels 4 and 6 open no
    // request.
    if (profile->Level() != config->GamesForRating() || statistics->RatingRequestShown())
        return;
    LogEvent("rate_show_dialog");
    if (SceneManager* manager = Manager())
        manager->OpenPopup(SceneID::Rate);
    // Recorded through Statistics, so the next time the screen is enabled at the same level the
    // request is not repeated.
    statistics->SetRatingRequestShown(true);
}

void UIHome::RefreshShopButton() {
    ShopManager* shop = ShopManager::Instance();
    Profile* profile = Profile::Instance();
    if (!shop || !profile)
        return;
    const bool canUnlock = shop->CanUnlock();
    const bool offer = canUnlock && !shop->AllUnlocked();
    // The button is visible when something can be unlocked or more than one skin is owned. With
    // one skin and nothing to unlock it is hidden; with two skins it stays.
    if (shopButtonAnim)
        shopButtonAnim->GetSceneObject().SetActive(canUnlock || profile->CharacterSkinAmount() > 1);
    if (offer && profile->FirstShowButtonShop()) {
        // The first offer bounces the button; the badge keeps whatever it showed.
        if (shopButtonAnim)
            shopButtonAnim->SetEnabled(true);
        // Clearing the mark makes the bounce a single event; later offers take the path below,
        // with the animator off and the badge on.
        profile->SetFirstShowButtonShop(false);
        return;
    }
    if (shopButtonAnim)
        shopButtonAnim->SetEnabled(false);
    SetBadge(offer);
}

void UIHome::SetBadge(bool shown) {
    Engine::Animator* badgeAnim =
        notification ? notification->GetComponent<Engine::Animator>() : nullptr;
    if (notification)
        notification->SetActive(shown);
    if (badgeAnim)
        badgeAnim->SetEnabled(shown);
    if (shown)
        return;
    // An animator switched off in mid-swing can leave its object tilted, so both rotations go back
    // to identity. This comes after the animators are off, so that they do not turn the objects
    // again.
    if (notification)
        notification->GetTransform().SetLocalRotation(Engine::Quaternions::Identity());
    if (shopButtonAnim)
        shopButtonAnim->GetTransform().SetLocalRotation(Engine::Quaternions::Identity());
}

void UIHome::RefreshLevelText() {
    const Profile* profile = Profile::Instance();
    // Update calls this on each frame, and the comparison with shownLevel limits the formatting
    // and text change to a new level.
    if (!levelText || !profile || profile->Level() == shownLevel)
        return;
    shownLevel = profile->Level();
    Localization* localization = Localization::Instance();
    // Without localization the text is built in English, for example "LEVEL 7".
    levelText->SetText(localization
                           ? localization->Format("home_level_banner", std::to_string(shownLevel))
                           : "LEVEL " + std::to_string(shownLevel));
}

void UIHome::Update() {
    RefreshLevelText();
    ShowXPromo();
    if (active && Utils::NonUITapped())
        StartPlay();
}

void UIHome::StartPlay() {
    // Cleared first, so that another tap while the screen fades out does not start play again, and
    // Update does not bring the promo back after it is stopped.
    active = false;
    StopXPromo();
    if (SceneManager* manager = Manager())
        manager->CloseScene(SceneID::Home);
    UIGlobal::HideCoinInfo();
    GameplayPort& gameplay = GameplayPort::Current();
    if (gameplay.Exists())
        gameplay.Play();
    if (settingsGO)
        settingsGO->SetActive(false);
}

void UIHome::Rate() {
    LogEvent("button_click_rate");
    if (SceneManager* manager = Manager())
        manager->OpenPopup(SceneID::Rate);
}

void UIHome::Settings() {
    if (SceneManager* manager = Manager())
        manager->OpenPopup(SceneID::Settings);
}

void UIHome::Shop() {
    SceneManager* manager = Manager();
    if (!manager)
        return;
    // Without its screen the shop would take the home screen and the level away for nothing.
    if (!manager->CanOpen(SceneID::Shop)) {
        Engine::Log::Warning("Shop: the screen is not in the assets; staying on the home screen");
        return;
    }
    // The callback captures nothing from this screen, so it does not depend on the screen still
    // existing, and it fetches the manager anew. The box progress is hidden before the gameplay
    // scene is closed.
    manager->ShowLoading(false, 1.0f, [] {
        SceneManager* manager = Manager();
        if (!manager)
            return;
        manager->HidePopupShield();
        GameplayPort& gameplay = GameplayPort::Current();
        if (gameplay.Exists())
            gameplay.HideBoxProgress();
        manager->CloseScene(SceneID::Gameplay);
        manager->CloseScene(SceneID::Home);
        manager->OpenScene(SceneID::Shop, {}, SceneOpenType::Additive);
    });
}

// The back key does not leave at once; it opens the exit popup, which asks first.
void UIHome::OnBackButtonPressed() {
    if (SceneManager* manager = Manager())
        manager->OpenPopup(SceneID::Exit);
}

void UIHome::AnimateIn() {
    const Engine::Ref<UIHome> self(this);
    // The manager learns of the end of the animation through this report, so both paths below must
    // run it: at once without a canvas group, or after the 0.5 second fade.
    auto report = [self] {
        if (self)
            if (SceneManager* manager = Manager())
                manager->OnSceneAnimatedIn(self.Get());
    };
    if (!canvasGroup) {
        report();
        return;
    }
    // The fade runs from the current alpha, so it is set to zero first.
    canvasGroup->SetAlpha(0.0f);
    Engine::Tweens::Fade(*canvasGroup, 1.0f, 0.5f).OnComplete(report);
}

void UIHome::AnimateOut() {
    // Blocks a press on the shop button during the 0.3 second fade; OnEnable makes it interactable
    // again.
    if (shopButton)
        shopButton->SetInteractable(false);
    const Engine::Ref<UIHome> self(this);
    auto report = [self] {
        if (self)
            if (SceneManager* manager = Manager())
                manager->OnSceneAnimatedOut(self.Get());
    };
    if (!canvasGroup) {
        report();
        return;
    }
    Engine::Tweens::Fade(*canvasGroup, 0.0f, 0.3f).OnComplete(report);
}

// The references listed here may be unset, which is why the methods above test them before use.
void UIHome::Reflect(Engine::Reflector& r) {
    Scene::Reflect(r);
    r.Field("canvasGroup", canvasGroup);
    r.Field("levelText", levelText);
    r.Field("settingsGO", settingsGO);
    r.Field("shopButton", shopButton);
    r.Field("notification", notification);
    r.Field("shopButtonAnim", shopButtonAnim);
    r.Field("xpromo", xpromo);
}

}  // namespace Tavi
