/*
 * Registers the economy's components with the engine's registry and installs the player link, so
 * it has to run before a template or scene that names one of them is loaded.
 */
#include "game/economy/EconomyComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "game/economy/PlayerLink.h"
#include "game/economy/Profile.h"
#include "game/economy/ShopData.h"
#include "game/economy/ShopManager.h"
#include "game/economy/Statistics.h"

namespace Tavi {

void RegisterEconomyComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<Profile>();
    registry.Register<Statistics>();
    registry.Register<ShopManager>();
    registry.Register<ShopData>();
    PlayerLink::Install();
}

}  // namespace Tavi
