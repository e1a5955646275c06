#pragma once
// Eased moves of the gameplay camera between the poses of a level, and a short shake. A
// move cancels a shake and a shake cancels a move.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Tavi {

class CameraController : public Engine::Behaviour {
public:
    /// Local position to `position` and the view towards `lookAt`, both over `duration`.
    void Move(const Engine::Vector3& position, const Engine::Vector3& lookAt, float duration);
    void Shake();
    void StopAnimation();

    bool Moving() const { return static_cast<bool>(cameraAnimation); }
    bool Shaking() const { return static_cast<bool>(shakeTween); }

private:
    void StopShake();

    Engine::Tween shakeTween;
    Engine::Sequence cameraAnimation;
};

}  // namespace Tavi
