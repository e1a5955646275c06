#pragma once

#include <string>

#include "engine/core/Reflector.h"

namespace Tavi {

// One entry of a shop catalogue.
struct ShopItemData {
    std::string id;     // what the profile stores for owned and selected items
    std::string image;  // picture below "Sprites/"

    void Reflect(Engine::Reflector& r) {
        r.Field("id", id);
        r.Field("image", image);
    }
    bool operator==(const ShopItemData&) const = default;
};

}  // namespace Tavi
