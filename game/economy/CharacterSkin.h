#pragma once

#include <string>

#include "engine/core/Math.h"
#include "game/economy/ShopItemData.h"

namespace Tavi {

// A character of the catalogue: a pastry-bag skin and the colour of the cream it pipes.
struct CharacterSkin : ShopItemData {
    static constexpr Engine::Color DEFAULT_COLOR = Engine::Color::FromBytes(255, 137, 0);

    std::string name;  // pastry-bag skin; empty means the skin "Default"
    Engine::Color color = DEFAULT_COLOR;

    void Reflect(Engine::Reflector& r) {
        ShopItemData::Reflect(r);
        r.Field("name", name);
        r.Field("color", color);
    }
    bool operator==(const CharacterSkin& other) const {
        return ShopItemData::operator==(other) && name == other.name && color.r == other.color.r &&
               color.g == other.color.g && color.b == other.color.b && color.a == other.color.a;
    }
};

}  // namespace Tavi
