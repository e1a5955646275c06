/*
 * Draws one card from its bound entry and the answers of the virtual hooks Owned and Active.
 * Select and Buy change state through the other two hooks and then call Refresh, which rebuilds
 * the whole card instead of patching it, so the hooks must already give the new answers by then.
 */
#include "game/screens/ShopItemView.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/serialize/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/economy/Profile.h"
#include "game/framework/EventManager.h"
#include "game/services/Analytics.h"

namespace Tavi {

namespace {
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void Show(const Engine::Ref<Engine::Image>& picture, bool shown) {
    if (picture)
        picture->GetSceneObject().SetActive(shown);
}
}  // namespace

void ShopItemView::Set(const ShopItemData* item) {
    bound = item != nullptr;
    // The entry is copied, so the card does not depend on the caller's item staying alive.
    data = item ? *item : ShopItemData{};
    Refresh();
}

void ShopItemView::Refresh() {
    // Starting from a neutral look keeps a card that is bound again from showing parts of its
    // previous entry.
    Show(selectButton, true);
    Show(selectedIcon, false);
    Show(image, false);
    Show(unknown, false);
    GetSceneObject().SetActive(bound);
    if (!bound)
        return;
    if (image)
        image->SetSprite(Engine::Resources::Load<Engine::Sprite>(PICTURE_FOLDER + data.image));
    if (!Owned(data.id)) {
        Show(selectButton, false);
        Show(unknown, true);
        return;
    }
    Show(image, true);
    selected = Active(data.id);
    Show(selectButton, !selected);
    Show(selectedIcon, selected);
}

void ShopItemView::Select() {
    if (!bound || !Owned(data.id))
        return;
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent("character_select_shop_" + data.id);
    if (!Active(data.id))
        SetActive(data.id);
    selected = true;
    Refresh();
    PlayEffect();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX("equip");
}

void ShopItemView::PlayEffect() {
    if (particle)
        particle->Play();
    if (!panel)
        return;
    // At 90 degrees the card stands edge-on; it then turns to face front over TURN_SECONDS.
    panel->SetLocalEulerAngles({0, 90, 0});
    Engine::Tweens::LocalRotate(*panel, Engine::Vector3{0}, TURN_SECONDS);
}

void ShopItemView::Buy() {
    Profile* profile = Profile::Instance();
    if (!profile || !bound)
        return;
    // The price is read before the purchase raises the count it depends on.
    const int price = profile->CharacterPrice();
    // With a price of 500, 499 coins change nothing, while 500 buy and leave 0.
    if (profile->CoinAmount() < price)
        return;
    Show(selectButton, false);
    Show(selectedIcon, true);
    profile->SetCoinAmount(profile->CoinAmount() - price);
    // This is the virtual overload taking an id, not a call back into this method.
    Buy(data.id);
    Refresh();
    if (EventManager* bus = EventManager::Instance())
        bus->Annouce(EventType::BuyCharacter);
}

// With the defaults of Owned and Active a bound card always refreshes to the ticked picture, and
// Select never reaches SetActive.
bool ShopItemView::Owned(const std::string&) {
    return true;
}

bool ShopItemView::Active(const std::string&) {
    return true;
}

void ShopItemView::SetActive(const std::string&) {}

void ShopItemView::Buy(const std::string&) {}

void ShopItemView::Reflect(Engine::Reflector& r) {
    r.Field("image", image);
    r.Field("selectButton", selectButton);
    r.Field("selectedIcon", selectedIcon);
    r.Field("unknown", unknown);
    r.Field("panel", panel);
    r.Field("particle", particle);
}

}  // namespace Tavi
