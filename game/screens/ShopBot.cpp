/*
 * Makes one shop visit per level by acting on whichever screen is showing in each late update. On
 * the home screen a delivered tap records the level and the time; once the shop shows, the time is
 * cleared and the shop is driven from purchase to exit. HoldsStart reads the same state from
 * outside, so the level start waits both before the tap and while the shop is still coming up.
 * Nothing is tapped while the scene manager is busy or a popup or the loading shield is up.
 */
#include "game/screens/ShopBot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/Profile.h"
#include "game/economy/ShopManager.h"
#include "game/framework/Autoplay.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneShield.h"
#include "game/screens/ScreensBot.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIShop.h"

namespace Tavi {

namespace {
template <class T>
T* Shown(SceneID id) {
    SceneManager* manager = SceneManager::Instance();
    auto* screen = manager ? dynamic_cast<T*>(manager->GetLoadedScene(id)) : nullptr;
    return screen && screen->GetSceneObject().ActiveInHierarchy() ? screen : nullptr;
}

// Gives 0 without a profile, which equals the initial visitedLevel, so WantsShop then refuses.
int CurrentLevel() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->Level() : 0;
}
}  // namespace

void ShopBot::RegisterBot() {
    Autoplay::Register("ShopBot", [](Engine::SceneObject& bots, const Autoplay::Run& run) {
        if (run.mode == Autoplay::Mode::Explore)
            bots.AddComponent<ShopBot>();
    });
}

// Pending is asked as well because the tap sets visitedLevel, after which WantsShop is already
// false although the shop is not up yet.
bool ShopBot::HoldsStart() {
    Engine::World* world = Engine::World::CurrentOrNull();
    const ShopBot* bot = world ? world->FindObjectOfType<ShopBot>() : nullptr;
    return bot && (bot->Pending() || bot->WantsShop());
}

bool ShopBot::WantsShop() const {
    ShopManager* shop = ShopManager::Instance();
    const SceneManager* manager = SceneManager::Instance();
    if (!shop || !manager || !manager->CanOpen(SceneID::Shop) || visitedLevel == CurrentLevel())
        return false;
    return shop->CanUnlock() && !shop->AllUnlocked() && Shown<UIHome>(SceneID::Home);
}

// A negative time means no tap is outstanding. A tap at 12.0 is pending until 17.0; after that the
// start is released, and this level gets no second try.
bool ShopBot::Pending() const {
    return shopTappedAt >= 0.0 && Engine::Time::TimeSinceStart() < shopTappedAt + OPEN_PATIENCE;
}

void ShopBot::LateUpdate() {
    const SceneManager* manager = SceneManager::Instance();
    if (!manager || manager->IsBusy() || !manager->VisiblePopups().empty())
        return;
    // A tap on a screen still behind the fading loading shield would land on the shield.
    const SceneShield* loading = manager->loadingShield.Get();
    if (loading && loading->GetSceneObject().ActiveInHierarchy())
        return;
    if (UIShop* shop = Shown<UIShop>(SceneID::Shop)) {
        shopTappedAt = -1.0;
        Drive(*shop);
        return;
    }
    if (UIHome* home = Shown<UIHome>(SceneID::Home); home && WantsShop() && !Pending())
        Drive(*home);
}

void ShopBot::Drive(UIHome& home) {
    if (!home.Active() || !home.shopButton || !home.shopButton->IsInteractable())
        return;
    // Only a delivered tap uses up the level's visit; otherwise a later update tries again.
    if (Tap(&home.shopButton->GetSceneObject())) {
        visitedLevel = CurrentLevel();
        shopTappedAt = Engine::Time::TimeSinceStart();
    }
}

void ShopBot::Drive(UIShop& shop) {
    if (visiting != &shop) {
        visiting = &shop;
        buying = leaving = false;
    }
    if (leaving || shop.Unlocking())
        return;
    const Engine::Button* unlock = shop.unlockRandomButton.Get();
    const bool canBuy =
        unlock && unlock->GetSceneObject().ActiveInHierarchy() && unlock->IsInteractable();
    // buying stays set after the tap, so when Unlocking() ends the bot goes on to the exit even if
    // it could pay for another.
    if (!buying && canBuy) {
        buying = Tap(&unlock->GetSceneObject());
        return;
    }
    if (Engine::Time::FrameCount() < lastTapFrame + TAP_SPACING_FRAMES)
        return;
    if (Engine::Button* back = ScreensBot::WayOut(shop))
        leaving = Tap(&back->GetSceneObject());
    else
        leaving = true;
}

// Refuses within ten frames of its last tap, so callers store the result and retry while it is
// false.
bool ShopBot::Tap(const Engine::SceneObject* object) {
    if (!object || !object->ActiveInHierarchy() ||
        Engine::Time::FrameCount() < lastTapFrame + TAP_SPACING_FRAMES)
        return false;
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(&object->GetTransform());
    if (!rect)
        return false;
    const Engine::Vector2 at = rect->ScreenRect().Center();
    Engine::Input::InjectTouch(TAP_FINGER, Engine::TouchPhase::Began, at);
    Engine::Input::InjectTouch(TAP_FINGER, Engine::TouchPhase::Ended, at);
    lastTapFrame = Engine::Time::FrameCount();
    return true;
}

}  // namespace Tavi
