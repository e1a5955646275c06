#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/economy/CharacterSkin.h"
#include "game/economy/ShopData.h"
#include "game/framework/Singleton.h"

namespace Tavi {

// Serves the character catalogue to the rest of the game. The catalogue is the authored
// `data`; a manager created on demand without one reads the catalogue file instead.
class ShopManager : public Singleton<ShopManager> {
public:
    Engine::Ref<ShopData> data;

    void Reflect(Engine::Reflector& r) override { r.Field("data", data); }

    ShopData* Data() const { return data.Get(); }
    // Empty when there is no catalogue.
    const std::vector<CharacterSkin>& CharacterSkins() const;
    // The entry with exactly this id, else the first entry; null only for an empty catalogue.
    const CharacterSkin* GetCharacterSkin(std::string_view id) const;
    bool HasCharacterSkin(std::string_view itemId) const;
    // Every catalogue entry is owned by the player.
    bool AllUnlocked() const;
    // The player's coins pay for the next character.
    bool CanUnlock() const;

    // The catalogue a manager without authored data reads (default: assets/ShopData.json;
    // an empty path restores it).
    static std::filesystem::path CatalogueFile();
    static void SetCatalogueFile(std::filesystem::path file);

protected:
    void Awake() override;
};

}  // namespace Tavi
