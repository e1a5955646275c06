/*
 * Runs the shop from opening to leaving. Awake notes the selected skin and builds the guide
 * polyline and the preview holder; OnEnable binds the cards, listens to the scroll and starts the
 * sample, which Update then draws by moving bag and stroke the same distance. A random purchase is
 * a tween sequence that scrolls to the drawn card and then buys it, and its handle doubles as the
 * busy flag. Closing compares the selected skin with the noted one to decide how gameplay is
 * opened again.
 */
#include "game/screens/UIShop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/economy/Profile.h"
#include "game/economy/ShopManager.h"
#include "game/framework/Layers.h"
#include "game/framework/SceneManager.h"
#include "game/framework/TaviUtils.h"
#include "game/geometry/Path.h"
#include "game/geometry/Polyline.h"
#include "game/screens/ShopItemView.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"
#include "game/tools/piping/Brush.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PastrySkin.h"
#include "game/tools/piping/PipingAssets.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace Tavi {

using namespace Engine;

namespace {

const Color OTHER_PAGE_DOT{0.07f, 0.086f, 0.2f, 1.0f};

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
Ref<UIShop>& InstanceSlot() {
    static Ref<UIShop> instance;
    return instance;
}

// Returns a copy, so `previousSkin` keeps the id from opening time. Without a profile or skin the
// id is empty, and two such readings compare as equal in Close.
std::string SelectedSkinId() {
    const Profile* profile = Profile::Instance();
    const Tavi::CharacterSkin* skin = profile ? profile->CharacterSkin() : nullptr;
    return skin ? skin->id : std::string();
}

}  // namespace

UIShop* UIShop::Instance() {
    return InstanceSlot().Get();
}

void UIShop::Awake() {
    InstanceSlot() = this;
    previousSkin = SelectedSkinId();
    UIGlobal::ShowCoinInfo();
    if (brush)
        brush->Init();
    if (SceneManager* manager = SceneManager::Instance())
        manager->HideLoading();
    // Without a guide path neither `poly` nor `display` is made; PlaySample then returns early and
    // the shop works without a preview.
    Path* guide = path.Get();
    if (!guide)
        return;
    poly = std::make_shared<Polyline>(path, guide->GetTransform());
    // The holder is a sibling of the guide at the same local position; the stroke, and a bag the
    // shop makes itself, become its children.
    SceneObject* holder = SceneObject::Create("display", guide->GetTransform().Parent());
    holder->SetLayer(Layers::BrushPreview);
    holder->GetTransform().SetLocalPosition(guide->GetTransform().LocalPosition());
    display = holder;
}

void UIShop::OnDestroy() {
    // Another shop may have taken the slot in its own Awake, and that entry must survive this
    // one's end.
    if (InstanceSlot().Get() == this)
        InstanceSlot().Reset();
}

void UIShop::Init(const std::any& data) {
    // The pointer form of any_cast gives null instead of throwing, so empty data or another type
    // means no forced reload.
    const bool* reload = std::any_cast<bool>(&data);
    reloadOnClose = reload && *reload;
}

void UIShop::OnEnable() {
    closing = false;
    RefreshUnlockButton();
    BindItems();
    if (scroll) {
        const Ref<UIShop> self(this);
        scrollListener = scroll->onValueChanged.AddListener(*this, [self](Vector2 position) {
            if (self)
                self->OnScroll(position);
        });
        // The listener hears only later changes, so the current position is passed in by hand.
        // `_page` starts at -1, which no clamped page equals, so the first call colours the dots.
        OnScroll(scroll->NormalizedPosition());
    }
    PlaySample();
}

void UIShop::OnDisable() {
    if (scroll)
        scroll->onValueChanged.RemoveListener(scrollListener);
    scrollListener = 0;
}

// Cards and skins are paired by index: with 9 skins and 12 cards, cards 9 to 11 are set to null.
void UIShop::BindItems() {
    ShopManager* shop = ShopManager::Instance();
    // A named local, because `skins` may refer to it until the function ends.
    const std::vector<CharacterSkin> none;
    const std::vector<CharacterSkin>& skins = shop ? shop->CharacterSkins() : none;
    selectedSkin.Reset();
    for (std::size_t i = 0; i < characterItems.size(); ++i) {
        ShopItemView* item = characterItems[i].Get();
        if (!item)
            continue;
        item->Set(i < skins.size() ? &skins[i] : nullptr);
        if (item->Bound() && item->Selected())
            selectedSkin = item;
    }
}

// Two separate states: the button disappears once everything is unlocked, and stays visible but
// disabled while CanUnlock says no.
void UIShop::RefreshUnlockButton() {
    const Profile* profile = Profile::Instance();
    ShopManager* shop = ShopManager::Instance();
    if (priceText && profile)
        priceText->SetText(std::to_string(profile->CharacterPrice()));
    if (!unlockRandomButton || !shop)
        return;
    unlockRandomButton->GetSceneObject().SetActive(!shop->AllUnlocked());
    unlockRandomButton->SetInteractable(shop->CanUnlock());
}

void UIShop::ChangeSkin(ShopItemView* item) {
    // Choosing the selected card again skips the refresh but still restarts the sample.
    if (ShopItemView* before = selectedSkin.Get(); before && before != item)
        before->Refresh();
    selectedSkin = item;
    PlaySample();
}

void UIShop::OnScroll(Vector2 position) {
    if (dots.empty())
        return;
    const int count = static_cast<int>(dots.size());
    // Splits 0 to 1 into equal bands, one per dot. With 4 dots, 0.5 / 0.25 gives page 2; the far
    // end gives 4 and is clamped to 3, and an overscroll of -0.1 floors to -1 and is clamped to 0.
    const int page =
        std::clamp(static_cast<int>(std::floor(position.x / (1.0f / count))), 0, count - 1);
    if (page == _page)
        return;
    _page = page;
    for (int i = 0; i < count; ++i) {
        if (Image* dot = dots[i].Get())
            dot->SetColor(i == page ? Color::White() : OTHER_PAGE_DOT);
    }
}

// Only draws and schedules: the purchase itself is the card's Buy, called from BuyDrawn after the
// scroll, or at once for the last locked card.
void UIShop::UnlockRandom() {
    Profile* profile = Profile::Instance();
    if (!profile || profile->CoinAmount() < profile->CharacterPrice() || Unlocking())
        return;
    // Holds card indices rather than skin ids, since both the scroll target and BuyDrawn need the
    // card.
    std::vector<int> locked;
    for (std::size_t i = 0; i < characterItems.size(); ++i) {
        const ShopItemView* item = characterItems[i].Get();
        if (item && item->Bound() && !profile->CharacterSkinOwned(item->Data().id))
            locked.push_back(static_cast<int>(i));
    }
    if (locked.empty())
        return;
    if (unlockRandomButton)
        unlockRandomButton->SetInteractable(false);
    // A single locked card needs no draw and no scroll, and the button ends up disabled because
    // nothing is left to unlock.
    if (locked.size() == 1) {
        characterItems[locked.front()]->Buy();
        if (unlockRandomButton)
            unlockRandomButton->SetInteractable(false);
        return;
    }
    // The upper bound has to be exclusive for the index to stay inside `locked`.
    const int drawn = locked[Random::Range(0, static_cast<int>(locked.size()))];
    auto* card = dynamic_cast<RectTransform*>(&characterItems[drawn]->GetTransform());
    // A card at x = 1500 lies on page 1, as 1500 / 1080 floors to 1.
    const int page =
        card ? static_cast<int>(std::floor(card->AnchoredPosition().x / PAGE_WIDTH)) : 0;
    // The scroll's normalised position of a page: pages are spread evenly from 0 to 1.
    const int pages = std::max(static_cast<int>(dots.size()), 2);
    // With 4 dots, page 1 becomes 1 / 3. Counting at least two pages keeps the divisor from being
    // zero when there are no dots or just one.
    const float target = std::clamp(static_cast<float>(page) / (pages - 1), 0.0f, 1.0f);
    const Ref<UIShop> self(this);
    // Kept in a member so that Unlocking() turns away further presses while the sequence runs.
    unlockAnim = Tweens::Sequence();
    if (scroll) {
        // Leftover inertia would pull against the tween.
        scroll->StopMovement();
        unlockAnim.Append(Tweens::HorizontalNormalizedPos(*scroll, target, SCROLL_SECONDS));
    }
    // The purchase comes 0.8 s after the press: 0.5 s of scrolling and a 0.3 s pause, or just the
    // pause without a scroll.
    unlockAnim.AppendInterval(BUY_DELAY)
        .AppendCallback([self, drawn] {
            if (self)
                self->BuyDrawn(drawn);
        })
        .SetTarget(this);
}

void UIShop::BuyDrawn(int index) {
    // Cleared before buying, so Unlocking() already reads false for whatever Buy sets off.
    unlockAnim = {};
    if (ShopItemView* item = characterItems[index].Get())
        item->Buy();
    ShopManager* shop = ShopManager::Instance();
    if (unlockRandomButton && shop)
        unlockRandomButton->SetInteractable(shop->CanUnlock());
}

void UIShop::WatchAd() {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent("reward_shop_click");
    Ads* ads = Ads::Instance();
    if (!ads)
        return;
    const Ref<UIShop> self(this);
    // The outcome may arrive after the shop is gone, so the coins are credited through the profile
    // and only the button needs `self`.
    ads->ShowRewardedVideo(VIDEO_PLACE, [self](RewardedVideoState state) {
        Profile* profile = Profile::Instance();
        if (state != RewardedVideoState::Watched || !profile)
            return;
        profile->SetCoinAmount(profile->CoinAmount() + VIDEO_COINS);
        ShopManager* shop = ShopManager::Instance();
        // During a random purchase the button stays disabled; BuyDrawn sets it when the purchase
        // is done.
        if (self && self->unlockRandomButton && shop && shop->CanUnlock() && !self->Unlocking())
            self->unlockRandomButton->SetInteractable(true);
    });
}

void UIShop::Close() {
    SceneManager* manager = SceneManager::Instance();
    // `closing` turns away a second press or the back button while the shop is on its way out;
    // OnEnable lowers it again.
    if (!manager || closing)
        return;
    closing = true;
    UIGlobal::HideCoinInfo();
    manager->CloseScene(SceneID::Shop);
    // Just the ids at opening and closing count: going from one skin to another and back is no
    // change, so gameplay opens without the loading screen.
    if (!reloadOnClose && SelectedSkinId() == previousSkin) {
        manager->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
        return;
    }
    // Captures nothing and looks the manager up again, because the shop may be gone when this
    // runs.
    manager->ShowLoading(false, 1.0f, [] {
        if (SceneManager* shown = SceneManager::Instance())
            shown->OpenScene(SceneID::Gameplay, {}, SceneOpenType::Additive);
    });
}

void UIShop::PlaySample() {
    PastryBag* bag = pastryBag.Get();
    // A bag is made at most once from the template and reused by later samples.
    if (!bag && display) {
        if (const auto source = Resources::Load<Engine::Template>(PASTRY_BAG)) {
            bag = Instantiate<PastryBag>(source, &display->GetTransform());
            pastryBag = bag;
        }
    }
    const Profile* profile = Profile::Instance();
    const Tavi::CharacterSkin* character = profile ? profile->CharacterSkin() : nullptr;
    if (!bag || !display || !poly || !character)
        return;
    currentPosition = poly->StartPosition();
    sampleEnded = false;
    bag->LoadSkin(character->name.empty() ? PastryBag::DEFAULT_SKIN : character->name);
    // Must follow LoadSkin, so that the objects of the new skin get the preview layer too.
    PlaceBag(*bag);
    bag->Press();
    bag->Begin(display->GetTransform(), currentPosition.pos, character->color, 0, false);
    // Each sample starts a new stroke, so the last one is removed or they would pile up.
    if (StrokeDisplay* old = stroke.Get())
        Destroy(&old->GetSceneObject());
    StrokeDisplay* piece = PipingAssets::NewStrokeDisplay(display->GetTransform());
    // Stored before the null check: if no stroke could be made, the reference is empty and Update
    // does nothing.
    stroke = piece;
    if (!piece)
        return;
    TaviUtils::SetLayerRecursively(piece->GetSceneObject(), Layers::BrushPreview);
    piece->Init(brush, poly, poly->Length(), currentPosition, 0, {character->color},
                strokeMaterial);
}

void UIShop::PlaceBag(PastryBag& bag) {
    // The bag and its new skin are seen only by the preview camera.
    TaviUtils::SetLayerRecursively(bag.GetSceneObject(), Layers::BrushPreview);
}

void UIShop::Update() {
    StrokeDisplay* piece = stroke.Get();
    PastryBag* bag = pastryBag.Get();
    if (!piece || !bag || !poly || sampleEnded || !bag->Ready())
        return;
    if (currentPosition.length < poly->Length()) {
        // Distance for this frame: a speed of 5 over 0.02 s gives 0.1. Bag and stroke must get the
        // same value, or the tip would drift from the end of the stroke.
        const float delta = Config::DrawSpeed() * Time::SmoothDeltaTime();
        currentPosition = poly->Advance(delta, currentPosition);
        piece->Advance(delta);
        bag->Move(currentPosition.pos, 0);
        return;
    }
    // Raised so that the bag is released and turned once per sample, in the first frame that finds
    // the whole length drawn.
    sampleEnded = true;
    bag->Release(false);
    bag->Rotate();
}

void UIShop::AnimateIn() {
    // Without a panel to slide, the end is reported at once, so the manager hears of it either
    // way.
    if (!animation) {
        Report(true);
        return;
    }
    const Ref<UIShop> self(this);
    animation->SetAnchoredPosition({PAGE_WIDTH, 0});
    Tweens::AnchorPos(*animation, {0, 0}, SLIDE_SECONDS).SetEase(Ease::InCubic).OnComplete([self] {
        if (self)
            self->Report(true);
    });
}

// Mirrors AnimateIn: the panel goes from 0 to 1080 on x, and the manager is told once it has
// arrived.
void UIShop::AnimateOut() {
    if (!animation) {
        Report(false);
        return;
    }
    const Ref<UIShop> self(this);
    animation->SetAnchoredPosition({0, 0});
    Tweens::AnchorPos(*animation, {PAGE_WIDTH, 0}, SLIDE_SECONDS)
        .SetEase(Ease::InCubic)
        .OnComplete([self] {
            if (self)
                self->Report(false);
        });
}

void UIShop::Report(bool in) {
    SceneManager* manager = SceneManager::Instance();
    if (!manager)
        return;
    if (in)
        manager->OnSceneAnimatedIn(this);
    else
        manager->OnSceneAnimatedOut(this);
}

// Run-time state such as `poly`, `stroke` and `selectedSkin` is left out; Awake and OnEnable build
// it anew.
void UIShop::Reflect(Reflector& r) {
    Scene::Reflect(r);
    r.Field("characterItems", characterItems);
    r.Field("animation", animation);
    r.Field("priceText", priceText);
    r.Field("unlockRandomButton", unlockRandomButton);
    r.Field("scroll", scroll);
    r.Field("dots", dots);
    r.Field("pastryBag", pastryBag);
    r.Field("brush", brush);
    r.Field("strokeMaterial", strokeMaterial);
    r.Field("path", path);
}

}  // namespace Tavi
