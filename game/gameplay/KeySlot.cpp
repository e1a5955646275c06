/*
 * Switches one slot's lit picture on or off by trigger name. Every known trigger goes through
 * Light, which ends a running pop and restores full scale, so a slot can change state in the
 * middle of its animation. Only the collect trigger then starts a new pop.
 */
#include "game/gameplay/KeySlot.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

using namespace Engine;

void KeySlot::Reflect(Reflector& r) {
    r.Field("filled", filled);
}

void KeySlot::SetTrigger(std::string_view trigger) {
    if (trigger == TRIGGER_HAS_KEY) {
        Light(true);
    } else if (trigger == TRIGGER_EMPTY) {
        Light(false);
    } else if (trigger == TRIGGER_COLLECT) {
        Light(true);
        if (!filled)
            return;
        Transform& picture = filled->GetTransform();
        // Grows from nothing to 1.3 in 0.2 s and settles at 1.0 in 0.15 s. This must follow Light,
        // which sets the scale to 1.
        picture.SetLocalScale(Vector3(0.0f));
        pop = Tweens::Sequence()
                  .Append(Tweens::Scale(picture, 1.3f, 0.2f).SetEase(Ease::OutCubic))
                  .Append(Tweens::Scale(picture, 1.0f, 0.15f).SetEase(Ease::InOutQuad))
                  .SetTarget(&picture);
    }
}

void KeySlot::Light(bool lit) {
    // Killed before the scale is reset, or the old pop would go on changing it.
    pop.Kill();
    if (!filled)
        return;
    filled->SetActive(lit);
    filled->GetTransform().SetLocalScale(Vector3(1.0f));
}

bool KeySlot::Lit() const {
    return filled && filled->ActiveSelf();
}

}  // namespace Tavi
