#pragma once
// The bottle the player pours sprinkles from freely. It rides on the selected set's head,
// holds a handful of that set's pieces as its filling, tips over to pour while the finger is
// down and stands up again when it lifts.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/tools/sprinkles/SprinkleCharacterPart.h"

namespace Tavi {

class Bottle : public SprinkleCharacterPart {
public:
    // Authored.
    Engine::Vector3 scale{1, 1, 1};
    /// Half-sizes of the box inside the bottle that the filling lies in.
    float rangeX = 0.3f;
    float rangeY = 0.4f;
    float rangeZ = 0.3f;
    /// Where it sits on the pouring head, upright and tipped to pour (Euler degrees).
    Engine::Vector3 startPosition{0.3f, 0, -0.1f};
    Engine::Vector3 startRotation{-75, 40, 0};
    Engine::Vector3 targetRotation{-75, 130, 0};

    float RangeX() const { return rangeX; }
    float RangeY() const { return rangeY; }
    float RangeZ() const { return rangeZ; }
    const Engine::Vector3& StartPosition() const { return startPosition; }
    const Engine::Vector3& StartRotation() const { return startRotation; }
    const Engine::Vector3& Scale() const { return scale; }
    /// The size of the bottle's own mesh; zero without one.
    Engine::Vector3 MeshSize() const;

    void Appear() override;
    void Disappear() override;
    /// Tips over to pour during the wind-up.
    void PreUse() override;
    /// Stands up again.
    void Finish() override;

    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

private:
    void RotateTo(const Engine::Vector3& angles);

    Engine::Tween rotateTween;
};

}  // namespace Tavi
