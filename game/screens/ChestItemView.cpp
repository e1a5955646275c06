/*
 * Shows one chest as closed, then as opened with its prize. Open only passes the tap on to the
 * callback given to Init. SetItem fills in the prize and brings the closed picture back, so it has
 * to come before OpenEffect, which swaps the pictures, plays the burst and the sound and marks the
 * chest opened.
 */
#include "game/screens/ChestItemView.h"

#include <string>
#include <utility>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/serialize/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/economy/ShopManager.h"
#include "game/framework/Utils.h"

namespace Tavi {

using namespace Engine;

namespace {
template <class T>
void SetActive(const Ref<T>& part, bool active) {
    if (part)
        part->GetSceneObject().SetActive(active);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// The picture below "Sprites/" of the catalogue entry with exactly this id, or none.
std::shared_ptr<Sprite> SkinPicture(const std::string& id) {
    ShopManager* shop = ShopManager::Instance();
    const CharacterSkin* skin = shop ? shop->GetCharacterSkin(id) : nullptr;
    // The id is compared again, so a different entry handed back by the shop counts as no skin.
    if (!skin || skin->id != id || skin->image.empty())
        return nullptr;
    const std::string path = "Sprites/" + skin->image;
    // A picture that does not exist gives null without a load being tried.
    if (!Resources::Exists(path, typeid(Sprite)))
        return nullptr;
    return Resources::Load<Sprite>(path);
}
}  // namespace

void ChestItemView::Init(OpenCallback openAction) {
    OpenAction = std::move(openAction);
}

void ChestItemView::Open() {
    // The flag is set in OpenEffect, not here, so until that runs another tap calls the callback
    // again.
    if (opened || !OpenAction)
        return;
    OpenAction(*this);
}

void ChestItemView::SetItem(const RewardItem& prize) {
    item = prize;
    SetActive(DefaultGO, true);
    SetActive(OpenedGO, false);
    if (!prize.IsSkin()) {
        SetActive(coinText, true);
        if (coinText)
            coinText->SetText(std::to_string(prize.diamond));
        SetActive(skinImage, false);
    } else {
        SetActive(coinText, false);
        SetActive(skinImage, true);
        if (skinImage) {
            // Without a picture for the skin, the image keeps the sprite it had.
            if (std::shared_ptr<Sprite> picture = SkinPicture(prize.skinId))
                skinImage->SetSprite(std::move(picture));
        }
    }
    // A skin is highlighted whatever its coin amount; 100 coins are too, 99 are not. The group is
    // only switched on here, never off.
    if (prize.IsSkin() || prize.diamond >= BEST_COINS) {
        SetActive(bestGroup, true);
        if (Utils* utils = Utils::Instance())
            utils->VibrateHeavy();
    }
}

void ChestItemView::OpenEffect() {
    SetActive(OpenedGO, true);
    SetActive(DefaultGO, false);
    if (OpenedGO) {
        Transform& lid = OpenedGO->GetTransform();
        // The opened picture starts turned 70 degrees about y and swings back to 0, running
        // slightly past it on the way because of OutBack.
        lid.SetLocalEulerAngles(Vector3(0, OPEN_TURN_DEGREES, 0));
        Tweens::LocalRotate(lid, Vector3(0, 0, 0), OPEN_TURN_SECONDS).SetEase(Ease::OutBack);
    }
    if (particle) {
        // Moved before it plays, so that the burst starts at the chest's place on the screen.
        PlaceParticleUnderChest();
        particle->Play();
    }
    opened = true;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX(OPEN_SOUND);
    if (Utils* utils = Utils::Instance())
        utils->VibrateLight();
}

void ChestItemView::PlaceParticleUnderChest() {
    // The chest's screen rectangle comes from its RectTransform; without one, or without a camera,
    // the particle stays where it is. The caller has already checked `particle`.
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    if (!cam || !rect)
        return;
    const Transform& eye = cam->GetTransform();
    Transform& burst = particle->GetTransform();
    // Keep the authored distance from the camera; only the point on the screen follows the chest.
    const float depth = glm::dot(burst.Position() - eye.Position(), eye.Forward());
    const Vector2 centre = rect->ScreenRect().Center();
    burst.SetPosition(cam->ScreenToWorldPoint(Vector3(centre.x, centre.y, depth)));
}

void ChestItemView::Reflect(Reflector& r) {
    r.Field("coinText", coinText);
    r.Field("skinImage", skinImage);
    r.Field("OpenedGO", OpenedGO);
    r.Field("DefaultGO", DefaultGO);
    r.Field("particle", particle);
    r.Field("cam", cam);
    r.Field("bestGroup", bestGroup);
}

}  // namespace Tavi
