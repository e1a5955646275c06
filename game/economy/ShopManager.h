#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/economy/CharacterSkin.h"
#include "game/economy/ShopData.h"
#include "game/framework/Singleton.h"

namespace Tavi {

// Serves the character catalogue to the rest of the game. The catalogue is the authored
// `data`; a manager without one serves a ShopData of its own object, else the catalogue file
// of the assets folder. The catalogue is found when it is first asked for, so a profile that
// wakes before the manager still finds it.
class ShopManager : public Singleton<ShopManager> {
public:
    // The catalogue file a manager without authored data reads.
    static constexpr std::string_view CATALOGUE = "ShopData";

    Engine::Ref<ShopData> data;

    void Reflect(Engine::Reflector& r) override { r.Field("data", data); }

    ShopData* Data();
    // Empty when there is no catalogue.
    const std::vector<CharacterSkin>& CharacterSkins();
    // The entry with exactly this id, else the first entry; null only for an empty catalogue.
    const CharacterSkin* GetCharacterSkin(std::string_view id);
    bool HasCharacterSkin(std::string_view itemId);
    // Every catalogue entry is owned by the player.
    bool AllUnlocked();
    // The player's coins pay for the next character.
    bool CanUnlock() const;
    // A uniformly drawn entry the player does not own whose id is neither argument; null
    // when there is none.
    const CharacterSkin* RandomCharacterSkin(std::string_view notId, std::string_view notId1);

protected:
    void Awake() override;
};

}  // namespace Tavi
