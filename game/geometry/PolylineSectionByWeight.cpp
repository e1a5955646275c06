#include "game/geometry/PolylineSectionByWeight.h"

namespace Tavi {

void PolylineSectionByWeight::Init(const PolylinePosition& start, const PolylinePosition& finish,
                                   float length) {
    start_ = start;
    finish_ = finish;
    length_ = length;
}

}  // namespace Tavi
