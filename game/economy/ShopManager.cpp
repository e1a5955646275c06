#include "game/economy/ShopManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Files.h"
#include "game/economy/Profile.h"

namespace Tavi {
namespace {

std::optional<std::filesystem::path>& CatalogueOverride() {
    static std::optional<std::filesystem::path> file;
    return file;
}

}  // namespace

std::filesystem::path ShopManager::CatalogueFile() {
    return CatalogueOverride().value_or(std::filesystem::path(FROSTING_ASSETS_DIR) /
                                        "ShopData.json");
}

void ShopManager::SetCatalogueFile(std::filesystem::path file) {
    if (file.empty()) {
        CatalogueOverride().reset();
    } else {
        CatalogueOverride() = std::move(file);
    }
}

void ShopManager::Awake() {
    if (data) {
        return;
    }
    if (ShopData* own = GetComponent<ShopData>()) {
        data = Engine::Ref<ShopData>(own);
        return;
    }
    ShopData* loaded = GetSceneObject().AddComponent<ShopData>();
    data = Engine::Ref<ShopData>(loaded);
    const std::filesystem::path file = CatalogueFile();
    const Engine::Files::ReadResult read = Engine::Files::ReadWholeFile(file);
    if (read.status != Engine::Files::ReadStatus::Ok) {
        Engine::Log::Warning("[ShopManager] no character catalogue: " + read.error);
        return;
    }
    loaded->LoadCatalogue(read.contents, file.string());
}

const std::vector<CharacterSkin>& ShopManager::CharacterSkins() const {
    static const std::vector<CharacterSkin> none;
    return data ? data->characterSkins : none;
}

const CharacterSkin* ShopManager::GetCharacterSkin(std::string_view id) const {
    const std::vector<CharacterSkin>& skins = CharacterSkins();
    for (const CharacterSkin& skin : skins) {
        if (skin.id == id) {
            return &skin;
        }
    }
    return skins.empty() ? nullptr : &skins.front();
}

bool ShopManager::HasCharacterSkin(std::string_view itemId) const {
    return GetCharacterSkin(itemId) != nullptr;
}

bool ShopManager::AllUnlocked() const {
    const Profile* profile = Profile::Instance();
    if (!profile)
        return false;
    const std::vector<CharacterSkin>& skins = CharacterSkins();
    return std::all_of(skins.begin(), skins.end(), [profile](const CharacterSkin& skin) {
        return profile->CharacterSkinOwned(skin.id);
    });
}

bool ShopManager::CanUnlock() const {
    const Profile* profile = Profile::Instance();
    return profile && profile->CoinAmount() >= profile->CharacterPrice();
}

}  // namespace Tavi
