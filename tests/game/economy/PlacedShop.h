#pragma once

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/serialize/TextAsset.h"
#include "game/economy/ShopData.h"
#include "game/economy/ShopManager.h"

namespace Testing {

// A shop manager placed as the boot scene places it: its data is a ShopData whose catalogue
// file holds `json`, read when the catalogue is first asked for.
inline Tavi::ShopManager* PlaceShop(const std::string& json) {
    Engine::SceneObject* object = Engine::SceneObject::Create("ShopManager");
    auto* data = object->AddComponent<Tavi::ShopData>();
    data->catalogue = std::make_shared<Engine::TextAsset>(json);
    auto* shop = object->AddComponent<Tavi::ShopManager>();
    shop->data = data;
    return shop;
}

}  // namespace Testing
