/*
 * Finds the character catalogue and answers questions about it in terms of the player's profile.
 * Data() settles where the catalogue comes from and keeps the result in data, CharacterSkins()
 * reads through it, and the lookup, ownership and draw methods work on that list. Returned
 * pointers lead into the list rather than to copies, so they last only as long as its entries stay
 * in place.
 */
#include "game/economy/ShopManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/TextAsset.h"
#include "game/economy/Profile.h"

namespace Tavi {

void ShopManager::Awake() {
    Data();
}

ShopData* ShopManager::Data() {
    if (data) {
        return data.Get();
    }
    if (ShopData* own = GetComponent<ShopData>()) {
        data = Engine::Ref<ShopData>(own);
        return own;
    }
    ShopData* loaded = GetSceneObject().AddComponent<ShopData>();
    loaded->catalogue = Engine::Resources::Load<Engine::TextAsset>(CATALOGUE);
    data = Engine::Ref<ShopData>(loaded);
    return loaded;
}

const std::vector<CharacterSkin>& ShopManager::CharacterSkins() {
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<CharacterSkin> none;
    ShopData* catalogue = Data();
    return catalogue ? catalogue->CharacterSkins() : none;
}

const CharacterSkin* ShopManager::GetCharacterSkin(std::string_view id) {
    const std::vector<CharacterSkin>& skins = CharacterSkins();
    for (const CharacterSkin& skin : skins) {
        if (skin.id == id) {
            return &skin;
        }
    }
    return skins.empty() ? nullptr : &skins.front();
}

bool ShopManager::HasCharacterSkin(std::string_view itemId) {
    return GetCharacterSkin(itemId) != nullptr;
}

bool ShopManager::AllUnlocked() {
    const Profile* profile = Profile::Instance();
    if (!profile)
        return false;
    const std::vector<CharacterSkin>& skins = CharacterSkins();
    // An empty catalogue yields true, because all_of holds for an empty range; a missing profile
    // has already yielded false.
    return std::all_of(skins.begin(), skins.end(), [profile](const CharacterSkin& skin) {
        return profile->CharacterSkinOwned(skin.id);
    });
}

bool ShopManager::CanUnlock() const {
    const Profile* profile = Profile::Instance();
    return profile && profile->CoinAmount() >= profile->CharacterPrice();
}

const CharacterSkin* ShopManager::RandomCharacterSkin(std::string_view notId,
                                                      std::string_view notId1) {
    const Profile* profile = Profile::Instance();
    // Without a profile no entry counts as owned. With entries a, b, c and d, b owned and a and c
    // passed in, only d is offered.
    std::vector<const CharacterSkin*> offered;
    for (const CharacterSkin& skin : CharacterSkins()) {
        if (skin.id != notId && skin.id != notId1 &&
            !(profile && profile->CharacterSkinOwned(skin.id)))
            offered.push_back(&skin);
    }
    if (offered.empty())
        return nullptr;
    return offered[Engine::Random::Range(0, static_cast<int>(offered.size()))];
}

}  // namespace Tavi
