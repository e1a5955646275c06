/*
 * Hands a strip's points, normals and texture coordinates to the reflector by name.
 */
#include "game/tools/piping/TipShapeSegment.h"

#include "engine/core/Reflector.h"

namespace Tavi {

void TipShapeSegment::Reflect(Engine::Reflector& r) {
    r.Field("points", points);
    r.Field("normals", normals);
    r.Field("uvs", uvs);
}

}  // namespace Tavi
