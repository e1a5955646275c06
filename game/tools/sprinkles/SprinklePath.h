#pragma once
// The expected design of a sprinkle step: a guide drawing cut into weighted sections, each
// naming the kinds expected along it. It scores the player and, in a preview, strews the
// finished design onto the cake.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "game/geometry/Polyline.h"
#include "game/geometry/PolylineSectionDistribution.h"
#include "game/tools/sprinkles/SprinklesSection.h"

namespace Engine {
class Reflector;
class Transform;
}  // namespace Engine

namespace Tavi {

class Path;
class Sprinkles;

class SprinklePath : public PolylineSectionDistribution {
public:
    // Authored.
    Engine::Ref<Path> path;
    std::vector<SprinklesSection> sections;

    /// Flattens the guide under `transformation` and places the sections along it.
    void Init(const Engine::Transform& transformation);
    /// Strews every section with each kind it expects, straight onto the cake.
    void ShowPreview(std::span<const Engine::Ref<Sprinkles>> options);

    /// Empty before Init.
    const std::shared_ptr<Polyline>& Poly() const { return poly; }
    int SectionCount() const override { return static_cast<int>(sections.size()); }
    SprinklesSection& GetSection(int index) override {
        return sections.at(static_cast<std::size_t>(index));
    }

    void Reflect(Engine::Reflector& r);

private:
    std::shared_ptr<Polyline> poly = std::make_shared<Polyline>();
};

}  // namespace Tavi
