/*
 * Adds a step to the local angles every frame, scaled by the smoothed frame time: a speed of 90
 * over 0.02 seconds turns 1.8 degrees.
 */
#include "game/screens/Rotate.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tavi {

void Rotate::Update() {
    Engine::Transform& transform = GetTransform();
    transform.SetLocalEulerAngles(transform.LocalEulerAngles() +
                                  speed * Engine::Time::SmoothDeltaTime());
}

void Rotate::Reflect(Engine::Reflector& r) {
    r.Field("speed", speed);
}

}  // namespace Tavi
