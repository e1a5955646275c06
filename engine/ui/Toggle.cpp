/*
 * Keeps one boolean and mirrors it in the alpha of a check graphic. The setters and the click all
 * end in Set, which stores the state and repaints before it notifies, so a listener sees the
 * toggle already changed.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflector.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowCheck();
}

bool Toggle::ListensTo(PointerEvent event) const {
    return event == PointerEvent::Click || Selectable::ListensTo(event);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (IsInteractable() && JustReleasedBy(data.pointerId))
        SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("isOn", isOn_);
    r.Field("graphic", graphic_);
    r.Field("onValueChanged", onValueChanged);
    // Loading writes isOn_ directly, past Set, so the graphic is brought up to date here and no
    // listener runs.
    if (r.IsLoading())
        ShowCheck();
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on)
        return;
    isOn_ = on;
    ShowCheck();
    if (notify)
        onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheck() {
    if (Graphic* check = graphic_.Get())
        check->SetDisplayAlpha(isOn_ ? 1.0f : 0.0f);
}

}  // namespace Engine
