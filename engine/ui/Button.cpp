#include "engine/ui/Button.h"

#include "engine/core/Reflector.h"

namespace Engine {

bool Button::ListensTo(PointerEvent event) const {
    return event == PointerEvent::Click || Selectable::ListensTo(event);
}

void Button::OnPointerClick(PointerEventData& data) {
    if (IsInteractable() && JustReleasedBy(data.pointerId))
        onClick.Invoke();
}

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("onClick", onClick);
    r.Field("onPress", onPress);
    r.Field("onRelease", onRelease);
}

void Button::OnPressed(PointerEventData&) {
    onPress.Invoke();
}

void Button::OnReleased() {
    onRelease.Invoke();
}

}  // namespace Engine
