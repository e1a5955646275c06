/*
 * Keeps its own running angle and writes it as the whole local rotation each frame, with y and z
 * at zero.
 */
#include "game/screens/RotateX.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tavi {

void RotateX::Update() {
    angle += Engine::Time::SmoothDeltaTime() * speed;
    // Keeps a growing angle small: 363 becomes 3, the same orientation.
    if (angle > 360.0f)
        angle -= 360.0f;
    GetTransform().SetLocalRotation(Engine::Quaternions::Euler(angle, 0.0f, 0.0f));
}

void RotateX::Reflect(Engine::Reflector& r) {
    r.Field("speed", speed);
    r.Field("angle", angle);
}

}  // namespace Tavi
