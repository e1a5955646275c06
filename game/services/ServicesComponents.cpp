#include "game/services/ServicesComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/AttributionCallbacks.h"
#include "game/services/Config.h"
#include "game/services/ConfigLink.h"

namespace Tavi {

void RegisterServicesComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<Ads>();
    registry.Register<Analytics>();
    registry.Register<AttributionCallbacks>();
    registry.Register<Config>();
    ConfigLink::Install();
}

}  // namespace Tavi
