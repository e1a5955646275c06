/*
 * Turns an accepted release into a click: the world's one shared listener runs first, then the
 * button's own onClick. Press and release from the base class are handed on as events.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
struct ButtonHooks {
    Button::ClickListener clickListener;
};
}  // namespace

void Button::SetClickListener(World& world, ClickListener listener) {
    world.StateOf<ButtonHooks>().clickListener = std::move(listener);
}

bool Button::ListensTo(PointerEvent event) const {
    // Adds clicks to whatever the base class listens to; without it the event system would pass
    // this object over when looking for a click handler.
    return event == PointerEvent::Click || Selectable::ListensTo(event);
}

void Button::OnPointerClick(PointerEventData& data) {
    if (!IsInteractable() || !JustReleasedBy(data.pointerId))
        return;
    // A copy: the listener may replace itself while it runs.
    if (const ClickListener listener =
            GetSceneObject().GetWorld().StateOf<ButtonHooks>().clickListener)
        listener(*this);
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
