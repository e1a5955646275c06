/*
 * Runs one visit to a room of prize chests, from the choice of the best prize to the way back into
 * gameplay. OnEnable picks and announces that prize and draws which opening yields it, while Start
 * points the chests' callbacks at OpenChest. From then on openCount and keyAmount carry the state:
 * OpenChest and GetKey change them, and Refresh derives the visible groups from them. The manager
 * singletons may be absent, so each is tested before use.
 */
#include "game/screens/UIChestRoom.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/serialize/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/economy/ShopManager.h"
#include "game/framework/SceneManager.h"
#include "game/screens/ChestItemView.h"
#include "game/screens/ScreenExit.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"

namespace Tavi {

using namespace Engine;

namespace {
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

void LogEvent(const std::string& event) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent(event);
}

// Runs one step of the room's set-up; a step that fails is reported and the room carries on.
template <class Step>
bool Guarded(const char* event, Step&& step) {
    // The event name serves both the warning and analytics, and is sent only after a failure. The
    // result lets OnEnable fall back to coins when the choice of the prize fails.
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("chest room: ") + event + ": " + e.what());
    } catch (...) {
        Engine::Log::Warning(std::string("chest room: ") + event);
    }
    LogEvent(event);
    return false;
}

void GrowFromNothing(SceneObject& object) {
    object.SetActive(true);
    Transform& node = object.GetTransform();
    // The scale goes to zero before the tween is made, so the growth starts from nothing.
    node.SetLocalScale(Vector3(0));
    Tweens::Scale(node, 1.0f, UIChestRoom::ANNOUNCE_SECONDS);
}

// Another unowned skin than `s`, or the room's usual coins.
UIChestRoom::BestPrize SkinOrCoins(std::string_view notId, std::string_view notId1) {
    // Without a shop, or when it returns no skin, the prize is 200 coins. A skin prize has 0 coins
    // and the skin's id in its item, plus a copy of the skin for the announcement.
    ShopManager* shop = ShopManager::Instance();
    const CharacterSkin* skin = shop ? shop->RandomCharacterSkin(notId, notId1) : nullptr;
    if (!skin)
        return {RewardItem(UIChestRoom::BEST_COINS, {}), std::nullopt};
    return {RewardItem(0, skin->id), *skin};
}
}  // namespace

// The id of `s` goes to the shop as one to avoid. Level 22 asks for a different skin, level 28
// gives 150 coins and level 23 gives 200. Without `s` the result is 200 coins at every level, 28
// included.
UIChestRoom::BestPrize UIChestRoom::ChooseBestPrize(int level,
                                                    const std::optional<CharacterSkin>& s) {
    const BestPrize coins{RewardItem(BEST_COINS, {}), std::nullopt};
    const BestPrize smallCoins{RewardItem(SMALL_BEST_COINS, {}), std::nullopt};
    if (!s)
        return coins;
    switch (level) {
        case 10:
            return SkinOrCoins(EXCLUDED_SKIN, s->id);
        case 22:
        case 40:
        case 58:
            return SkinOrCoins(s->id, s->id);
        case 16:
        case 28:
        case 46:
            return smallCoins;
        default:
            return coins;
    }
}

bool UIChestRoom::IsBestChest(int n, bool special1ads, int openCountToSpecial1,
                              int openCountToSpecial2) {
    // Only one of the two counts applies in a visit. With special1ads set and a first count of 5,
    // the fifth opening wins; without it and with a second count of 8, the eighth does.
    const bool late = special1ads ? n >= 3 : n >= 6;
    return late && n == (special1ads ? openCountToSpecial1 : openCountToSpecial2);
}

void UIChestRoom::OnEnable() {
    closing = false;
    Guarded("exception_1", [] {
        LogEvent("chest_room_start");
        if (SceneManager* manager = SceneManager::Instance())
            manager->HideLoading();
    });
    if (!Guarded("exception_2", [this] { ChooseTodaysPrize(); })) {
        // Both fields are reset together, because AnnouncePrize takes a set randomSkin to mean
        // that the prize is a skin.
        rewardItem = RewardItem(BEST_COINS, {});
        randomSkin.reset();
    }
    // If the announcement throws, the draw is skipped and the counts keep their values; with the
    // defaults the sixth opening then holds the best prize.
    Guarded("exception_3", [this] {
        AnnouncePrize();
        DrawSpecialChests();
    });
    Guarded("exception_4", [this] { Refresh(); });
    // The prizes land on the player's coins in sight.
    UIGlobal::ShowCoinInfo();
}

void UIChestRoom::ChooseTodaysPrize() {
    Profile* profile = Profile::Instance();
    const std::optional<CharacterSkin> s =
        profile ? profile->RandomizeRewardedSkin() : std::nullopt;
    BestPrize best = ChooseBestPrize(profile ? profile->Level() : 1, s);
    rewardItem = std::move(best.item);
    randomSkin = std::move(best.skin);
}

void UIChestRoom::AnnouncePrize() {
    if (randomSkin) {
        SetActive(bestCoin, false);
        if (bestSkin) {
            const std::string path = "Sprites/" + randomSkin->image;
            // An empty or unknown image name leaves the sprite that is already on the picture.
            if (!randomSkin->image.empty() && Resources::Exists(path, typeid(Sprite)))
                bestSkin->SetSprite(Resources::Load<Sprite>(path));
            GrowFromNothing(bestSkin->GetSceneObject());
        }
        return;
    }
    if (bestCoin)
        GrowFromNothing(*bestCoin);
    if (cointext)
        cointext->SetText(std::to_string(rewardItem.diamond));
    if (bestSkin)
        bestSkin->GetSceneObject().SetActive(false);
}

void UIChestRoom::DrawSpecialChests() {
    // The upper bound of Range is excluded. `draw` is 0 to 99, so the early chest comes for 31 of
    // 100 values with a skin prize and for 51 with coins. It is then opening 4 to 6, after one
    // refill of three keys; otherwise it is opening 7 to 9, after two.
    const int draw = Random::Range(0, 100);
    if (draw <= (randomSkin ? 30 : 50)) {
        special1ads = true;
        openCountToSpecial1 = Random::Range(4, 7);
    }
    openCountToSpecial2 = Random::Range(7, 10);
}

void UIChestRoom::Start() {
    // The chests keep this callback, so it holds a Ref and tests it when a chest is opened.
    const Ref<UIChestRoom> self(this);
    for (const Ref<ChestItemView>& chest : chestArray) {
        if (chest)
            chest->Init([self](ChestItemView& opened) {
                if (self)
                    self->OpenChest(opened);
            });
    }
    ChestWaveEffect();
}

void UIChestRoom::ChestWaveEffect() {
    // The old sequence is killed first, or a second call would leave two loops scaling the same
    // chests. Each chest adds 0.23 seconds: 0.1 up, 0.1 held and 0.03 down.
    mySequence.Kill();
    mySequence = Tweens::Sequence();
    for (const Ref<ChestItemView>& chest : chestArray) {
        if (!chest)
            continue;
        Transform& node = chest->GetTransform();
        mySequence.Append(Tweens::Scale(node, 1.1f, 0.1f));
        mySequence.AppendInterval(0.1f);
        mySequence.Append(Tweens::Scale(node, 1.0f, 0.03f));
    }
    mySequence.SetDelay(1.0f).SetLoops(-1).SetTarget(this);
}

bool UIChestRoom::Waving() const {
    return mySequence.IsPlaying();
}

void UIChestRoom::OpenChest(ChestItemView& chest) {
    if (keyAmount <= 0)
        return;
    RewardItem prize(CHEST_COIN_STEP * Random::Range(1, 6), {});
    // The count rises before the test, since IsBestChest numbers openings from 1. The ordinary
    // prize, 10 to 50 coins in tens, is replaced as a whole when this is the winning opening.
    const int n = ++openCount;
    if (IsBestChest(n, special1ads, openCountToSpecial1, openCountToSpecial2))
        prize = rewardItem;
    --keyAmount;
    if (Profile* profile = Profile::Instance())
        profile->SetKeyAmount(keyAmount);
    chest.SetItem(prize);
    CollectRewardItem(prize);
    chest.OpenEffect();
    // Refresh has to follow the changes to openCount and keyAmount, as it reads both.
    Refresh();
    mySequence.Pause();
}

void UIChestRoom::CollectRewardItem(const RewardItem& item) {
    Profile* profile = Profile::Instance();
    if (!profile)
        return;
    // An item is either coins or a skin, so the coin branch returns before the skin is added and
    // selected. Confetti is kept for skins.
    if (!item.IsSkin()) {
        profile->SetCoinAmount(profile->CoinAmount() + item.diamond);
        return;
    }
    profile->AddCharacterSkin(item.skinId);
    profile->SetCharacterSkinName(item.skinId);
    if (confetti)
        confetti->Play();
}

void UIChestRoom::GetKey() {
    // With three keys per refill, openCount is 3 at the first video and 6 at the second, which
    // gets the "again" event.
    LogEvent(openCount < 6 ? "chest_room_watch_video" : "chest_room_watch_video_again");
    Ads* ads = Ads::Instance();
    if (!ads)
        return;
    const Ref<UIChestRoom> self(this);
    ads->ShowRewardedVideo(KEY_PLACE, [self](RewardedVideoState state) {
        // The room may be gone when the video ends, hence the test of `self`. The keys are set to
        // three rather than added to.
        if (state != RewardedVideoState::Watched || !self)
            return;
        self->keyAmount = ROOM_KEYS;
        self->Refresh();
    });
}

void UIChestRoom::Refresh() {
    // One of the three groups is on at a time. After nine openings it is closeGroup, even with
    // keys left; before that the keys decide. With keyAmount 2 the first two key icons show.
    const bool done = openCount > MAX_OPENS - 1;
    const bool noKey = keyAmount <= 0;
    SetActive(closeGroup, done);
    SetActive(watchAdsGroup, !done && noKey);
    SetActive(keyGroup, !done && !noKey);
    for (std::size_t i = 0; i < keyArray.size(); ++i)
        SetActive(keyArray[i], static_cast<int>(i) < keyAmount);
}

void UIChestRoom::Close() {
    SceneManager* manager = SceneManager::Instance();
    // `closing` stops a second press from starting the exit twice, and OnEnable clears it. Without
    // a manager it stays false, so Close can be called again.
    if (closing || !manager)
        return;
    closing = true;
    UIGlobal::HideCoinInfo();
    manager->ShowPopupShield();
    ScreenExit::ThroughInterstitial([](SceneManager& manager) {
        manager.CloseScene(SceneID::ChestRoom);
        manager.OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
    });
}

// Only the authored references are listed; the counters of the visit are not.
void UIChestRoom::Reflect(Reflector& r) {
    Scene::Reflect(r);
    r.Field("chestArray", chestArray);
    r.Field("keyArray", keyArray);
    r.Field("keyGroup", keyGroup);
    r.Field("watchAdsGroup", watchAdsGroup);
    r.Field("closeGroup", closeGroup);
    r.Field("bestCoin", bestCoin);
    r.Field("cointext", cointext);
    r.Field("bestSkin", bestSkin);
    r.Field("confetti", confetti);
}

}  // namespace Tavi
