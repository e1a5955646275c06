/*
 * Adds the sprinkle tool's component types to the shared component registry in a single call; a
 * type is registered by its class alone, so each one needs its header included above.
 */
#include "game/tools/sprinkles/SprinklesComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "game/tools/sprinkles/Bottle.h"
#include "game/tools/sprinkles/SprinkleAuto.h"
#include "game/tools/sprinkles/SprinkleManual.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"

namespace Tavi {

void RegisterSprinklesComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<SprinkleObject>();
    registry.Register<Sprinkles>();
    registry.Register<SprinkleAuto>();
    registry.Register<SprinkleManual>();
    registry.Register<Bottle>();
}

}  // namespace Tavi
