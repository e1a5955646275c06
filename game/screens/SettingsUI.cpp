/*
 * Slides a strip by tweening its anchored y and switches its controls in a delayed call of the
 * same length, so they change state when the slide ends, not when it starts.
 */
#include "game/screens/SettingsUI.h"

#include "engine/core/Reflector.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITweens.h"

namespace Tavi {

void SettingsUI::OnEnable() {
    Close();
}

void SettingsUI::Toggle() {
    const bool wasOpen = value;
    value = !value;
    if (wasOpen)
        Close();
    else
        Open();
}

void SettingsUI::Open() {
    // A strip 300 high goes to -300 when open and back to 0 when closed; without a slider only the
    // controls switch.
    SlideTo(slider ? -slider->Size().y : 0.0f, true);
}

void SettingsUI::Close() {
    SlideTo(0.0f, false);
}

void SettingsUI::SlideTo(float y, bool interactiveAfter) {
    if (slider)
        Engine::Tweens::AnchorPosY(*slider, y, transitionTime);
    // The call may outlive the component, so it holds a Ref and does nothing if the target is
    // gone.
    Engine::Tweens::DelayedCall(transitionTime,
                                [self = Engine::Ref<SettingsUI>(this), interactiveAfter] {
                                    if (!self)
                                        return;
                                    for (const auto& item : self->items) {
                                        if (item)
                                            item->SetInteractable(interactiveAfter);
                                    }
                                })
        .SetUpdate(true)
        .SetTarget(this);
}

void SettingsUI::Reflect(Engine::Reflector& r) {
    r.Field("items", items);
    r.Field("slider", slider);
    r.Field("a", a);
    r.Field("b", b);
    r.Field("transitionTime", transitionTime);
    r.Field("value", value);
}

}  // namespace Tavi
