/*
 * Enters five component types in the engine's single component registry, so it has to run before a
 * template or scene that names one of them is loaded.
 */
#include "game/render/CakeComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "game/render/Cake.h"
#include "game/render/CakeRenderer.h"
#include "game/render/CakeSurface.h"
#include "game/render/Guideline.h"
#include "game/render/RenderCamera.h"

namespace Tavi {

void RegisterCakeComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<Cake>();
    registry.Register<CakeSurface>();
    registry.Register<CakeRenderer>();
    registry.Register<RenderCamera>();
    registry.Register<Guideline>();
}

}  // namespace Tavi
