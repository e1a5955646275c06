/*
 * Registers the services' component types, publishes the widget's click handler under a name and
 * installs the configuration link.
 */
#include "game/services/ServicesComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "engine/ui/MethodRegistry.h"
#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/AttributionCallbacks.h"
#include "game/services/Config.h"
#include "game/services/ConfigLink.h"
#include "game/services/MiniXPromoManager.h"
#include "game/services/MiniXPromoView.h"

namespace Tavi {

void RegisterServicesComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<Ads>();
    registry.Register<Analytics>();
    registry.Register<AttributionCallbacks>();
    registry.Register<Config>();
    registry.Register<MiniXPromoManager>();
    registry.Register<MiniXPromoView>();
    // The string is independent of the C++ name: renaming the method leaves it as it is, while
    // changing the string breaks lookups by the old one.
    Engine::MethodRegistry::Instance().Register("Click", &MiniXPromoView::Click);
    ConfigLink::Install();
}

}  // namespace Tavi
