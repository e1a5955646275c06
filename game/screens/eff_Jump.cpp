/*
 * Starts the object's clip when the effect begins, then polls it every frame and destroys the
 * object once nothing is playing.
 */
#include "game/screens/eff_Jump.h"

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/World.h"

namespace Tavi {

void eff_Jump::Start() {
    if (auto* animation = GetComponent<Engine::LegacyAnimation>())
        animation->Play();
}

void eff_Jump::Update() {
    const auto* animation = GetComponent<Engine::LegacyAnimation>();
    if (!animation || !animation->IsPlaying())
        Engine::DestroyImmediate(&GetSceneObject());
}

}  // namespace Tavi
