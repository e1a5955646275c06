#include "engine/ui/Button.h"

namespace Engine {

bool Button::ListensTo(PointerEvent event) const {
    return event == PointerEvent::Click || Selectable::ListensTo(event);
}

void Button::OnPointerClick(PointerEventData& data) {
    if (IsInteractable() && JustReleasedBy(data.pointerId))
        onClick.Invoke();
}

void Button::OnPressed(PointerEventData&) {
    onPress.Invoke();
}

void Button::OnReleased() {
    onRelease.Invoke();
}

}  // namespace Engine
