/*
 * Adds the colour indices to the fields the weighted polyline section reflects.
 */
#include "game/tools/piping/StrokeSection.h"

#include "engine/core/Reflector.h"

namespace Tavi {

void StrokeSection::Reflect(Engine::Reflector& r) {
    PolylineSectionByWeight::Reflect(r);
    r.Field("colors", colors);
}

}  // namespace Tavi
