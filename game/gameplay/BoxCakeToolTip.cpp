/*
 * Toggles an authored hint object and keeps its label pulsing. Show restarts the pulse before
 * revealing the object, while Hide only deactivates the object and leaves the endless tween for
 * the next Show to kill.
 */
#include "game/gameplay/BoxCakeToolTip.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Tavi {

void BoxCakeToolTip::Show() {
    PutAnimToText();
    if (toolTip)
        toolTip->SetActive(true);
}

void BoxCakeToolTip::PutAnimToText() {
    if (!textTooltip)
        return;
    // Without this, a second Show would leave two endless sequences scaling one label.
    textPulse.Kill();
    Engine::Transform& label = textTooltip->GetTransform();
    textPulse = Engine::Tweens::Sequence();
    textPulse.Append(Engine::Tweens::Scale(label, 1.05f, 0.3f))
        .Append(Engine::Tweens::Scale(label, 1.0f, 0.3f))
        .SetLoops(-1)
        .SetTarget(&label);
}

void BoxCakeToolTip::Hide() {
    if (Shown())
        toolTip->SetActive(false);
}

bool BoxCakeToolTip::Shown() const {
    return toolTip && toolTip->ActiveSelf();
}

void BoxCakeToolTip::Reflect(Engine::Reflector& r) {
    r.Field("toolTip", toolTip);
    r.Field("textTooltip", textTooltip);
}

}  // namespace Tavi
