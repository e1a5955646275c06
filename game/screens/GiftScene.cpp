/*
 * Takes a gift from its entrance to its payment through timed tweens and one coroutine. OnEnable
 * resets the two flags and grows the widgets; Open asks for a rewarded video, and a watched one
 * starts CoinFlight, which pays the coins and ends in Close. The flag opening lets one gift be
 * paid per showing, while finished lets the screen be left once.
 */
#include "game/screens/GiftScene.h"
#include "engine/core/Math.h"
#include "game/screens/ScreenExit.h"

#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Profile.h"
#include "game/framework/Layers.h"
#include "game/framework/SceneManager.h"
#include "game/screens/CoinFlight.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"

namespace Tavi {

using namespace Engine;

namespace {
void Grow(const Ref<Transform>& node, float to, float delay = 0.0f) {
    if (!node)
        return;
    node->GetSceneObject().SetActive(true);
    // Set at once, not after the delay, so the node is active but has no size until its tween
    // starts.
    node->SetLocalScale(Vector3(0));
    Tweens::Scale(*node, to, 0.5f).SetEase(Ease::OutBack).SetDelay(delay);
}

void Shrink(const Ref<Transform>& node) {
    if (node)
        Tweens::Scale(*node, 0.0f, 0.5f).SetEase(Ease::InBack);
}
}  // namespace

void GiftScene::OnEnable() {
    finished = false;
    opening = false;
    if (SceneManager* manager = SceneManager::Instance())
        manager->HideLoading();
    Grow(openButton, 1.0f);
    Grow(giftBox, 0.5f);
    Grow(giftText, 1.0f);
    if (nextButton)
        nextButton->GetSceneObject().SetActive(false);
    // The delayed call holds its own Ref instead of this, and Grow tests it before use.
    const Ref<Transform> next = nextButton;
    Tweens::DelayedCall(3.0f, [next] { Grow(next, 1.0f); }).SetTarget(this);
}

void GiftScene::Open() {
    Ads* ads = Ads::Instance();
    if (!ads || opening || finished)
        return;
    const Ref<GiftScene> self(this);
    ads->ShowRewardedVideo(OPEN_PLACE, [self](RewardedVideoState state) {
        // Only a watched video sets opening, so after any other result the player can try again.
        // It is tested here as well as in Open because two requests made before either video ends
        // would otherwise both pay.
        if (state != RewardedVideoState::Watched || !self || self->opening)
            return;
        self->opening = true;
        // The bound 3 is the length of GIFTS and must change with it.
        self->StartRoutine(self->CoinFlight(GIFTS[Random::Range(0, 3)]));
    });
}

Routine GiftScene::CoinFlight(int amount) {
    Shrink(openButton);
    Shrink(giftText);
    UIGlobal::HideCoinInfo();
    if (gemReward)
        gemReward->GetSceneObject().SetActive(false);
    co_await WaitSeconds{1.0f};

    Shrink(giftBox);
    if (openFx) {
        openFx->SetActive(true);
        for (ParticleSystem* particles : openFx->GetComponentsInChildren<ParticleSystem>())
            particles->Play();
    }
    co_await WaitSeconds{0.5f};

    if (giftBox)
        giftBox->GetSceneObject().SetActive(false);
    if (gemReward) {
        gemReward->GetSceneObject().SetActive(true);
        // Inside this class plain CoinFlight means the coroutine, so the coin effect needs the
        // Tavi:: prefix.
        if (diamondPrefab)
            Tavi::CoinFlight::Burst(*gemReward, *diamondPrefab, Layers::UI);
    }
    co_await WaitSeconds{Tavi::CoinFlight::BURST_SECONDS};

    UIGlobal::ShowCoinInfo();
    Profile* profile = Profile::Instance();
    // The balance before payment: with 300 coins and a gift of 150, the flight gets 150 and 300,
    // and the profile is set to 450 after it.
    const int coins = profile ? profile->CoinAmount() : 0;
    float flight = 0.6f;
    if (gemReward && cam) {
        // Distance along z from camera to reward: a reward at 0 and a camera at -10 give 10.
        const float depth = gemReward->Position().z - cam->GetTransform().Position().z;
        Tavi::CoinFlight::FlyToCounter(*gemReward, *cam, depth, amount, coins);
        flight = Tavi::CoinFlight::FlightSeconds(*gemReward);
    }
    co_await WaitSeconds{flight};

    if (profile) {
        // Read again instead of reusing coins, so a change made to the balance during the flight
        // is kept.
        profile->SetCoinAmount(Engine::Mathf::AddSaturated(profile->CoinAmount(), amount));
        UIGlobal::ShowCoinAmount(profile->CoinAmount());
    }
    co_await WaitSeconds{1.0f};
    UIGlobal::HideCoinInfo();
    Close();
}

void GiftScene::Close() {
    SceneManager* manager = SceneManager::Instance();
    if (finished || !manager)
        return;
    // Set before the interstitial, so a second tap on the way out does nothing. Without a manager
    // the flag stays false and Close can be called again.
    finished = true;
    manager->ShowPopupShield();
    ScreenExit::ThroughInterstitial([](SceneManager& manager) {
        manager.CloseScene(SceneID::Gift);
        manager.OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
    });
}

void GiftScene::Reflect(Reflector& r) {
    Scene::Reflect(r);
    r.Field("diamondPrefab", diamondPrefab);
    r.Field("gemReward", gemReward);
    r.Field("giftBox", giftBox);
    r.Field("openFx", openFx);
    r.Field("cam", cam);
    r.Field("openButton", openButton);
    r.Field("nextButton", nextButton);
    r.Field("giftText", giftText);
}

}  // namespace Tavi
