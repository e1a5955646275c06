/*
 * Reflects the weighted base section first, then the option indices as "options".
 */
#include "game/tools/sprinkles/SprinklesSection.h"

#include "engine/core/Reflector.h"

namespace Tavi {

void SprinklesSection::Reflect(Engine::Reflector& r) {
    PolylineSectionByWeight::Reflect(r);
    r.Field("options", options);
}

}  // namespace Tavi
