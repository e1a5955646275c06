/*
 * Keeps a coin panel in step with what the screens ask for and with the profile's balance. The
 * static calls only record a wish in a state shared per world, and CheckInit opens the overlay
 * once. The overlay registers itself there in Awake, then Update compares the wish with
 * coinInfoVisible and starts a slide when they differ. The labels follow the profile through two
 * events on the bus.
 */
#include "game/screens/UIGlobal.h"

#include <string>

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/economy/Profile.h"
#include "game/framework/EventManager.h"
#include "game/framework/SceneManager.h"
#include "game/framework/Utils.h"

namespace Tavi {

namespace {
// One per world, so every test starts with no overlay.
struct OverlayState {
    bool initialized = false;
    bool showCoinInfo = false;
    Engine::Ref<UIGlobal> instance;
};

// Null when there is no current world, so callers test the result before they use it.
OverlayState* State() {
    Engine::World* world = Engine::World::CurrentOrNull();
    return world ? &world->StateOf<OverlayState>() : nullptr;
}

}  // namespace

void UIGlobal::ShowCoinInfo() {
    CheckInit();
    if (OverlayState* state = State())
        state->showCoinInfo = true;
}

void UIGlobal::HideCoinInfo() {
    CheckInit();
    if (OverlayState* state = State())
        state->showCoinInfo = false;
}

void UIGlobal::CheckInit() {
    OverlayState* state = State();
    if (!state || state->initialized)
        return;
    // The flag is set before the scene is requested, so a call made while it opens does not
    // request a second overlay.
    state->initialized = true;
    if (SceneManager* manager = SceneManager::Instance())
        manager->OpenScene(SceneID::GlobalUI, {}, SceneOpenType::Additive);
}

void UIGlobal::ShowCoinAmount(int n) {
    UIGlobal* overlay = Current();
    if (!overlay)
        return;
    // Only the labels change, not the profile. The next coin or reload event writes the real
    // balance over this number.
    overlay->WriteLabels(n);
    if (Utils* utils = Utils::Instance())
        utils->VibrateFlash();
}

Engine::Vector3 UIGlobal::CoinAnimationTarget() {
    UIGlobal* overlay = Current();
    if (!overlay || !overlay->coinAnimTarget)
        return Engine::Vector3(0);
    // Dividing by the overlay's scale turns the position into its own units: x 600 at scale 2
    // becomes 300. A zero scale skips the division.
    const float scale = overlay->GetTransform().LossyScale().x;
    const Engine::Vector3 position = overlay->coinAnimTarget->Position();
    return scale != 0.0f ? position / scale : position;
}

Engine::Vector3 UIGlobal::CoinAnimationTargetOnScreen() {
    UIGlobal* overlay = Current();
    if (!overlay || !overlay->coinAnimTarget)
        return Engine::Vector3(0);
    return overlay->coinAnimTarget->Position();
}

UIGlobal* UIGlobal::Current() {
    OverlayState* state = State();
    return state ? state->instance.Get() : nullptr;
}

bool UIGlobal::CoinInfoWished() {
    OverlayState* state = State();
    return state && state->showCoinInfo;
}

void UIGlobal::Awake() {
    if (OverlayState* state = State()) {
        // An overlay that was not opened through CheckInit also counts as initialized, which keeps
        // CheckInit from adding another.
        state->initialized = true;
        state->instance = this;
    }
    if (SceneManager::Initialized() && coinTransform)
        coinTransform->SetAnchoredPosition({0.0f, HIDDEN_Y});
}

void UIGlobal::OnDestroy() {
    OverlayState* state = State();
    // The entry is cleared only if it still names this overlay, so a newer one stays registered.
    if (state && state->instance == this)
        state->instance.Reset();
}

void UIGlobal::OnEnable() {
    if (EventManager* bus = EventManager::Instance()) {
        const EventAction refresh = EventAction::Bind(this, &UIGlobal::RefreshLabels);
        bus->Subscribe(EventType::CoinAmountChanged, refresh);
        bus->Subscribe(EventType::ProfileReloaded, refresh);
    }
    // The events report changes only, so the current balance is written once here.
    RefreshLabels({});
}

void UIGlobal::OnDisable() {
    Engine::World& world = GetSceneObject().GetWorld();
    if (world.IsQuitting())
        return;
    if (EventManager* bus = EventManager::Instance()) {
        // Bound to the same object and method as in OnEnable, so that it names the same
        // subscription.
        const EventAction refresh = EventAction::Bind(this, &UIGlobal::RefreshLabels);
        bus->Unsubscribe(EventType::CoinAmountChanged, refresh);
        bus->Unsubscribe(EventType::ProfileReloaded, refresh);
    }
}

void UIGlobal::Update() {
    // A wish that changes during a slide waits for its end. If the panel is sliding in when
    // HideCoinInfo is called, it arrives first and then slides out.
    if (animatingCoinInfo)
        return;
    const bool wished = CoinInfoWished();
    if (wished != coinInfoVisible)
        Slide(wished);
}

void UIGlobal::Slide(bool shown) {
    // Recorded before the check for the panel, so an overlay without one does not try again on
    // every frame.
    coinInfoVisible = shown;
    if (!coinTransform)
        return;
    animatingCoinInfo = true;
    Engine::Tweens::AnchorPos(*coinTransform, {0.0f, shown ? 0.0f : HIDDEN_Y}, SLIDE_TIME)
        .OnComplete([self = Engine::Ref<UIGlobal>(this)] {
            if (self)
                self->animatingCoinInfo = false;
        })
        .OnKill([self = Engine::Ref<UIGlobal>(this)] {
            // A killed tween must clear the flag as well, or Update would return early from then
            // on and the panel would stop following the wish.
            if (self)
                self->animatingCoinInfo = false;
        });
}

void UIGlobal::RefreshLabels(const std::any&) {
    if (Profile* profile = Profile::Instance())
        WriteLabels(profile->CoinAmount());
}

void UIGlobal::WriteLabels(int amount) {
    const std::string text = std::to_string(amount);
    if (coinText)
        coinText->SetText(text);
    if (coinTextShadow)
        coinTextShadow->SetText(text);
}

void UIGlobal::AnimateIn() {
    // The overlay has no entrance of its own here; it only reports to the manager after 0.3
    // seconds, provided it still exists.
    Engine::Tweens::DelayedCall(SLIDE_TIME, [self = Engine::Ref<UIGlobal>(this)] {
        if (self)
            if (SceneManager* manager = SceneManager::Instance())
                manager->OnSceneAnimatedIn(self.Get());
    }).SetTarget(this);
}

void UIGlobal::AnimateOut() {
    Engine::Tweens::DelayedCall(SLIDE_TIME, [self = Engine::Ref<UIGlobal>(this)] {
        if (self)
            if (SceneManager* manager = SceneManager::Instance())
                manager->OnSceneAnimatedOut(self.Get());
    }).SetTarget(this);
}

void UIGlobal::Reflect(Engine::Reflector& r) {
    Scene::Reflect(r);
    r.Field("coinText", coinText);
    r.Field("coinTextShadow", coinTextShadow);
    r.Field("coinTransform", coinTransform);
    r.Field("coinAnimTarget", coinAnimTarget);
}

}  // namespace Tavi
