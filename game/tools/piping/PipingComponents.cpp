/*
 * Fills the engine-wide component registry with the piping types in one call, which has to come
 * before loading a template or scene that uses them.
 */
#include "game/tools/piping/PipingComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/DataAsset.h"
#include "game/tools/piping/Brush.h"
#include "game/decoration/BrushConfig.h"
#include "game/tools/piping/BrushTexture.h"
#include "game/tools/piping/BrushTip.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PastryHard.h"
#include "game/tools/piping/PastrySkin.h"
#include "game/tools/piping/PastrySoft.h"
#include "game/tools/piping/SingleColorStroke.h"
#include "game/tools/piping/StrokeAuto.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace Tavi {

void RegisterPipingComponents() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<BrushTip>();
    registry.Register<Brush>();
    registry.Register<BrushTexture>();
    registry.Register<StrokeDisplay>();
    registry.Register<PastryBag>();
    // The base skin is registered beside its two subclasses because it is usable by itself: none
    // of its hooks is pure virtual.
    registry.Register<PastrySkin>();
    registry.Register<PastryHard>();
    registry.Register<PastrySoft>();
    registry.Register<StrokeAuto>();
    registry.Register<SingleColorStroke>();
    // A settings asset, not a component, hence the separate registration function.
    Engine::RegisterDataAsset<BrushConfig>();
}

}  // namespace Tavi
