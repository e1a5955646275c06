#pragma once
// A weighted stretch of a piping path with the colours expected on it: one, or two or more
// twisted together. The values are indices into the step's options.

#include <vector>

#include "game/geometry/PolylineSectionByWeight.h"

namespace Tavi {

class StrokeSection : public PolylineSectionByWeight {
public:
    std::vector<int> colors;

    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
