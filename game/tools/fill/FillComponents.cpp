/*
 * Adds the three fill components to the engine's shared component registry, which is how the
 * template loader comes to know these types.
 */
#include "game/tools/fill/FillComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "game/tools/fill/FillColorSurface.h"
#include "game/tools/fill/FillManual.h"
#include "game/tools/fill/FillManualTutorial.h"

namespace Tavi {

void RegisterFillComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<FillColorSurface>();
    registry.Register<FillManual>();
    registry.Register<FillManualTutorial>();
}

}  // namespace Tavi
