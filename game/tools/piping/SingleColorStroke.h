#pragma once
// A simpler piping step: one fixed colour, piped while the pointer is held, no score.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/decoration/DecorationStep.h"
#include "game/geometry/PolylinePosition.h"

namespace Engine {
class Material;
}

namespace Tavi {

class Brush;
class Guideline;
class PastryBag;
class Path;
class Polyline;
class StrokeDisplay;

class SingleColorStroke : public DecorationStep {
public:
    // Authored.
    Engine::Ref<Path> path;
    Engine::Color color = Engine::Color::White();
    Engine::Ref<Brush> brush;
    std::shared_ptr<Engine::Material> strokeMaterial;

    void Init(bool preview) override;
    void Begin() override;
    void DoFrame() override;

    const PolylinePosition& CurrentPosition() const { return currentPosition; }
    StrokeDisplay* Stroke() const { return stroke.Get(); }

    void Reflect(Engine::Reflector& r) override;

private:
    PastryBag* Bag() const;
    float SurfaceRadius() const;
    /// The pointer is down and the bag neither pressing, spinning nor moving.
    bool MayPipe(const PastryBag* bag) const;

    std::shared_ptr<Polyline> poly;
    PolylinePosition currentPosition;
    Engine::Ref<Guideline> guideline;
    Engine::Ref<StrokeDisplay> stroke;
};

}  // namespace Tavi
