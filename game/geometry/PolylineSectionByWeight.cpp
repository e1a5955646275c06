/*
 * Records where a section lies on its polyline in one call; only the authored weight is reflected,
 * so the placement is run-time state.
 */
#include "game/geometry/PolylineSectionByWeight.h"

#include "engine/core/Reflector.h"

namespace Tavi {

void PolylineSectionByWeight::Init(const PolylinePosition& start, const PolylinePosition& finish,
                                   float length) {
    start_ = start;
    finish_ = finish;
    length_ = length;
}

void PolylineSectionByWeight::Reflect(Engine::Reflector& r) {
    r.Field("weight", weight);
}

}  // namespace Tavi
