#pragma once
// A weighted stretch of a sprinkle guide with the kinds expected on it: indices into the
// step's options, one kind or several poured together.

#include <vector>

#include "game/geometry/PolylineSectionByWeight.h"

namespace Tavi {

class SprinklesSection : public PolylineSectionByWeight {
public:
    SprinklesSection() = default;
    explicit SprinklesSection(std::vector<int> expected) : options(std::move(expected)) {}

    std::vector<int> options;

    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
