/*
 * Runs the screen that shows the newest group of owned boxes and, when that group is full, hands
 * out its gift. OnEnable rebuilds the shelves from the profile, then either starts CollectGift or
 * brings up the next button after a delay. CollectGift plays the opening and branches: coins go
 * through RewardGems, which pays and closes the screen by itself, while a character goes through
 * RewardPen and an offer that OnClickGrabIt settles after a rewarded video. Authored references
 * may be unset, so most steps check theirs and skip the missing part.
 */
#include "game/screens/BoxCollection.h"
#include "engine/core/Math.h"
#include "game/screens/ScreenExit.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Profile.h"
#include "game/economy/ShopManager.h"
#include "game/framework/BoxData.h"
#include "game/framework/Layers.h"
#include "game/framework/SceneManager.h"
#include "game/framework/SceneNames.h"
#include "game/framework/TaviUtils.h"
#include "game/render/CakeSurface.h"
#include "game/screens/CakeBox.h"
#include "game/screens/CoinFlight.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"

namespace Tavi {

using namespace Engine;

namespace {
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

void SetActive(const Ref<Transform>& node, bool active) {
    if (node)
        node->GetSceneObject().SetActive(active);
}

void PlayParticles(SceneObject& effect) {
    for (ParticleSystem* particles : effect.GetComponentsInChildren<ParticleSystem>())
        particles->Play();
}

// Both callbacks check the reference before use, so a fade that outlives its sprite does nothing.
Tween FadeSprite(SpriteRenderer& sprite, float alpha, float duration) {
    const Ref<SpriteRenderer> target(&sprite);
    return Tweens::Fade([target] { return target ? target->Color() : Color::White(); },
                        [target](const Color& c) {
                            if (target)
                                target->SetColor(c);
                        },
                        alpha, duration)
        .SetTarget(&sprite);
}

SceneManager* Manager() {
    return SceneManager::Instance();
}
}  // namespace

// Decides by the number of owned boxes. With 3 to 5 it is the character at index 5, or a random
// unowned one if that is already owned. Later groups alternate: 6 boxes give 6 / 3 = 2, even, so
// 150 coins; 9 give 3, odd, so a random character, or 200 coins once more than two are owned.
BoxCollection::Gift BoxCollection::ChooseGift(int boxes, const Profile& profile) {
    const auto randomUnowned = [&profile]() -> Gift {
        const std::vector<CharacterSkin> available = profile.GetAvailableSkins();
        // With every character owned there is nothing to draw from, so coins stand in. The early
        // return also keeps the index below from reading an empty list.
        if (available.empty())
            return {SMALL_GIFT, {}};
        const int k = Random::Range(0, static_cast<int>(available.size()));
        return {0, available[static_cast<std::size_t>(k)].id};
    };
    if (boxes >= 3 && boxes <= 5) {
        ShopManager* shop = ShopManager::Instance();
        const std::vector<CharacterSkin> none;
        const std::vector<CharacterSkin>& catalogue = shop ? shop->CharacterSkins() : none;
        // A catalogue of five or fewer has no index 5; a missing shop counts as an empty catalogue
        // and ends here too.
        if (catalogue.size() <= FIRST_GIFT_CHARACTER)
            return {SMALL_GIFT, {}};
        const CharacterSkin& sixth = catalogue[FIRST_GIFT_CHARACTER];
        return profile.CharacterSkinOwned(sixth.id) ? randomUnowned() : Gift{0, sixth.id};
    }
    if ((boxes / 3) % 2 == 0)
        return {SMALL_GIFT, {}};
    if (profile.CharacterSkinAmount() > 2)
        return {LARGE_GIFT, {}};
    return randomUnowned();
}

void BoxCollection::Awake() {
    SetActive(nextButton, false);
}

void BoxCollection::OnEnable() {
    // Cleared on each visit, or Close would ignore every request after the first exit.
    closing = false;
    if (SceneManager* manager = Manager())
        manager->HideLoading();
    SetActive(upgradeBoxUI, false);
    for (const Ref<SceneObject>& box : shown) {
        if (box)
            Destroy(box.Get());
    }
    shown.clear();
    Profile* profile = Profile::Instance();
    const int owned = profile ? static_cast<int>(profile->OwnedBoxes().size()) : 0;
    if (owned == 0) {
        // Nothing to show; the way on must still be there.
        ShowNextButtonLater(0.0f);
        return;
    }
    const int newest = owned - 1;
    BuildShelves(newest);
    // Three owned boxes make newest 2, the last shelf, so the gift starts. Four make newest 3, the
    // first shelf of the next group, and just the button appears.
    if (newest % SHELVES == SHELVES - 1)
        StartRoutine(CollectGift());
    else
        ShowNextButtonLater(2.0f);
}

void BoxCollection::BuildShelves(int newest) {
    // Integer division rounds down to the start of the group: newest 4 gives first 3, so boxes 3
    // and 4 go on shelves 0 and 1.
    const int first = newest / SHELVES * SHELVES;
    for (int i = first; i <= newest; ++i) {
        SceneObject* box = BuildBox(i, i - first);
        if (!box)
            continue;
        shown.emplace_back(box);
        if (i != newest)
            continue;
        // Only the newest box is animated; older ones keep the full scale that BuildBox gave them.
        Transform& grown = box->GetTransform();
        grown.SetLocalScale(Vector3(0));
        Tweens::Scale(grown, BOX_SCALE, 0.5f).SetEase(Ease::OutBack).SetDelay(0.5f);
        // No check is needed here, because BuildBox returns null for a missing or unset shelf and
        // the loop has then moved on.
        const Vector3 shelf = shelves[static_cast<std::size_t>(i - first)]->LocalPosition();
        if (boxFx) {
            boxFx->GetTransform().SetLocalPosition(shelf + Vector3(0, 0.8f, 1));
            boxFx->SetActive(true);
            PlayParticles(*boxFx);
        }
    }
}

// Returns null when the profile, the shelf or the box's template is missing; the caller skips that
// box and still builds the others.
SceneObject* BoxCollection::BuildBox(int index, int shelf) {
    Profile* profile = Profile::Instance();
    if (!profile || shelf >= static_cast<int>(shelves.size()) ||
        !shelves[static_cast<std::size_t>(shelf)])
        return nullptr;
    const BoxItem record = profile->OwnedBoxes()[static_cast<std::size_t>(index)];
    const auto source = Resources::Load<Engine::Template>(BoxData::TEMPLATE_FOLDER + record.name);
    CakeBox* box = source ? Instantiate<CakeBox>(source, &GetTransform()) : nullptr;
    if (!box)
        return nullptr;
    Transform& transform = box->GetTransform();
    transform.SetLocalScale(Vector3(BOX_SCALE));
    transform.SetLocalPosition(shelves[static_cast<std::size_t>(shelf)]->LocalPosition() +
                               Vector3(0, 0.1f, 0));
    if (CakeSurface* lid = box->Surface())
        lid->Init(true, false);
    box->Init(record.upgraded);
    return &box->GetSceneObject();
}

void BoxCollection::ShowNextButtonLater(float seconds) {
    const Ref<SceneObject> button = nextButton;
    // The lambda holds a reference to the button alone, so it does not touch the screen when it
    // fires.
    Tweens::DelayedCall(seconds, [button] {
        if (button)
            button->SetActive(true);
    }).SetTarget(this);
}

// The waits pace the show: the stop trigger at 2 s, darkening and jump at 2.5 s, shrinking and
// effect at 3 s, and the gift is chosen at 3.5 s. The owned boxes are counted again at that point.
Routine BoxCollection::CollectGift() {
    giftRunning = true;
    UIGlobal::HideCoinInfo();
    SetActive(gemReward, false);
    SetActive(penReward, false);
    co_await WaitSeconds{2.0f};

    if (animator)
        animator->SetTrigger(STOP_TRIGGER);
    co_await WaitSeconds{0.5f};

    if (dark) {
        dark->GetSceneObject().SetActive(true);
        dark->SetColor(Color(0, 0, 0, 0));
        FadeSprite(*dark, 0.7f, 0.5f);
    }
    Transform* giftBox = animator ? &animator->GetTransform() : nullptr;
    if (giftBox)
        Tweens::LocalJump(*giftBox, Vector3(0, 0, -10), 3.0f, 1, 0.5f);
    co_await WaitSeconds{0.5f};

    // Switched off before its own transform is scaled, which leaves that transform to the tween.
    if (animator)
        animator->SetEnabled(false);
    if (giftBox)
        Tweens::Scale(*giftBox, 0.0f, 0.5f).SetEase(Ease::InBack);
    if (rewardFx) {
        rewardFx->SetActive(true);
        PlayParticles(*rewardFx);
    }
    co_await WaitSeconds{0.5f};

    if (giftBox)
        giftBox->GetSceneObject().SetActive(false);
    Profile* profile = Profile::Instance();
    const int owned = profile ? static_cast<int>(profile->OwnedBoxes().size()) : 0;
    const Gift gift = profile ? ChooseGift(owned, *profile) : Gift{SMALL_GIFT, {}};
    // Cleared for the character branch, which ends here; RewardGems sets it again for the coin
    // branch.
    giftRunning = false;
    if (gift.skinId.empty()) {
        co_await RewardGems(gift.coins);
        co_return;
    }
    // Kept for OnClickGrabIt, which grants by id. The character is not owned yet; the model shown
    // is looked up by the skin's name instead.
    skinName = gift.skinId;
    ShopManager* shop = ShopManager::Instance();
    const CharacterSkin* skin = shop ? shop->GetCharacterSkin(skinName) : nullptr;
    RewardPen(skin ? skin->name : std::string());
}

// Shows the burst, flies the coins to the counter, and only then pays and closes. Without a
// profile the show still runs but nothing is paid.
Routine BoxCollection::RewardGems(int amount) {
    giftRunning = true;
    if (gemReward) {
        gemReward->GetSceneObject().SetActive(true);
        if (diamondPrefab)
            CoinFlight::Burst(*gemReward, *diamondPrefab, gemReward->GetSceneObject().Layer());
    }
    co_await WaitSeconds{CoinFlight::BURST_SECONDS};

    UIGlobal::ShowCoinInfo();
    Profile* profile = Profile::Instance();
    const int coins = profile ? profile->CoinAmount() : 0;
    float flight = 0.6f;
    if (gemReward && camera) {
        // Distance along z from the camera to the dark overlay, or to the reward if there is no
        // overlay: overlay at 5 and camera at -10 give 15.
        const float depth = (dark ? dark->GetTransform().Position().z : gemReward->Position().z) -
                            camera->GetTransform().Position().z;
        CoinFlight::FlyToCounter(*gemReward, *camera, depth, amount, coins);
        flight = CoinFlight::FlightSeconds(*gemReward);
    }
    co_await WaitSeconds{flight};

    if (profile) {
        // The balance is read again instead of reusing coins from before the flight, so a change
        // made during the wait is not lost.
        profile->SetCoinAmount(Engine::Mathf::AddSaturated(profile->CoinAmount(), amount));
        UIGlobal::ShowCoinAmount(profile->CoinAmount());
    }
    co_await WaitSeconds{1.0f};
    UIGlobal::HideCoinInfo();
    giftRunning = false;
    Close();
}

void BoxCollection::RewardPen(const std::string& name) {
    if (shine)
        FadeSprite(*shine, 0.35f, 0.5f);
    if (penReward) {
        penReward->GetSceneObject().SetActive(true);
        if (const auto skin = Resources::Load<Engine::Template>("PastrySkins/" + name)) {
            if (SceneObject* model = Instantiate(skin, penReward.Get()))
                TaviUtils::SetLayerRecursively(*model, penReward->GetSceneObject().Layer());
        }
        // Scaled after the model is attached, so the model grows along with its parent.
        penReward->SetLocalScale(Vector3(0));
        Tweens::Scale(*penReward, 1.0f, 0.5f).SetEase(Ease::InBack);
    }
    ShowUpgradeButton();
}

// The offer appears after 0.2 s. The decline button is active at once but has zero scale for 2 s
// more, so the offer is seen first.
void BoxCollection::ShowUpgradeButton() {
    const Ref<BoxCollection> self(this);
    Tweens::DelayedCall(0.2f, [self] {
        if (!self)
            return;
        SetActive(self->upgradeBoxUI, true);
        if (Transform* accept = self->upgradeButton.Get()) {
            // The pulse loops forever, so an earlier one is stopped and the scale reset; otherwise
            // two would fight over the button.
            self->offerPulse.Kill();
            accept->SetLocalScale(Vector3(1));
            self->offerPulse = Tweens::Scale(*accept, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        }
        if (Transform* decline = self->noUpgrade.Get()) {
            decline->GetSceneObject().SetActive(true);
            decline->SetLocalScale(Vector3(0));
            Tweens::Scale(*decline, 1.0f, 0.3f).SetDelay(2.0f);
        }
    }).SetTarget(this);
}

void BoxCollection::OnClickGrabIt() {
    Ads* ads = Ads::Instance();
    if (!ads || skinName.empty())
        return;
    const Ref<BoxCollection> self(this);
    ads->ShowRewardedVideo(GRAB_PLACE, [self](RewardedVideoState state) {
        // Any result other than a fully watched video leaves the offer open and grants nothing.
        if (state != RewardedVideoState::Watched || !self)
            return;
        if (Profile* profile = Profile::Instance()) {
            profile->AddCharacterSkin(self->skinName);
            profile->SetCharacterSkinName(self->skinName);
        }
        SetActive(self->upgradeBoxUI, false);
        SetActive(self->nextButton, true);
    });
}

void BoxCollection::Close() {
    SceneManager* manager = Manager();
    if (closing || !manager)
        return;
    // Set before leaving starts, so a second press of back cannot begin another exit. Without a
    // manager it stays false and a later call can try again.
    closing = true;
    manager->ShowPopupShield();
    // The lambda captures nothing from this screen, so it can go on to open the next scene after
    // closing this one. The chest room needs at least three keys and an existing scene; otherwise
    // gameplay opens.
    ScreenExit::ThroughInterstitial([](SceneManager& manager) {
        const Profile* profile = Profile::Instance();
        const bool chestRoom =
            World::Current().SceneExists(SceneNames::GetSceneName(SceneID::ChestRoom));
        manager.CloseScene(SceneID::BoxCollection);
        const bool keys = profile && profile->KeyAmount() >= 3;
        manager.OpenScene(keys && chestRoom ? SceneID::ChestRoom : SceneID::Gameplay, {},
                          SceneOpenType::Additive);
    });
}

void BoxCollection::Reflect(Reflector& r) {
    Scene::Reflect(r);
    r.Field("shelves", shelves);
    r.Field("animator", animator);
    r.Field("dark", dark);
    r.Field("nextButton", nextButton);
    r.Field("diamondPrefab", diamondPrefab);
    r.Field("gemReward", gemReward);
    r.Field("boxFx", boxFx);
    r.Field("rewardFx", rewardFx);
    r.Field("upgradeBoxUI", upgradeBoxUI);
    r.Field("upgradeButton", upgradeButton);
    r.Field("noUpgrade", noUpgrade);
    r.Field("penReward", penReward);
    r.Field("shine", shine);
    r.Field("camera", camera);
}

}  // namespace Tavi
