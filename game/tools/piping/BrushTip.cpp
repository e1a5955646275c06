/*
 * Passes the nozzle's strips to the reflector under one field name.
 */
#include "game/tools/piping/BrushTip.h"

#include "engine/core/Reflector.h"

namespace Tavi {

void BrushTip::Reflect(Engine::Reflector& r) {
    r.Field("segments", segments);
}

}  // namespace Tavi
