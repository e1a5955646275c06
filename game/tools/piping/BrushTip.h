#pragma once
// The cross-section of a nozzle, authored as separate smooth strips.

#include <vector>

#include "engine/core/Component.h"
#include "game/tools/piping/TipShapeSegment.h"

namespace Tavi {

class BrushTip : public Engine::Component {
public:
    std::vector<TipShapeSegment> segments;

    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
