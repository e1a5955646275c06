/*
 * Keeps a list of the fingers holding a control and turns pointer events into OnPressed and
 * OnReleased for derived controls. A press joins the list only while the control is interactable,
 * a release counts only for a listed finger, and disabling the object empties the list. The tint
 * is worked out afresh from the current state after such changes and in each late update.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ColorBlock::Reflect(Reflector& r) {
    r.Field("normalColor", normalColor);
    r.Field("pressedColor", pressedColor);
    r.Field("disabledColor", disabledColor);
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshTint();
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* graphic = targetGraphic_.Get())
        return graphic;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetTransform());
}

RectTransform& Selectable::GetRectTransform() const {
    return *GetSceneObject().AddComponent<RectTransform>();
}

bool Selectable::ListensTo(PointerEvent event) const {
    return event == PointerEvent::Down || event == PointerEvent::Up;
}

void Selectable::OnPointerDown(PointerEventData& data) {
    justReleasedBy_ = NO_FINGER;
    if (!IsInteractable())
        return;
    pressingFingers_.push_back(data.pointerId);
    RefreshTint();
    OnPressed(data);
}

// Does not ask whether the control is interactable: a finger that pressed before it was switched
// off still gets its release.
void Selectable::OnPointerUp(PointerEventData& data) {
    justReleasedBy_ = NO_FINGER;
    const auto finger = std::find(pressingFingers_.begin(), pressingFingers_.end(), data.pointerId);
    if (finger == pressingFingers_.end())
        return;
    pressingFingers_.erase(finger);
    // Set before OnReleased, so an override can already ask JustReleasedBy.
    justReleasedBy_ = data.pointerId;
    RefreshTint();
    OnReleased();
}

void Selectable::Awake() {
    GetRectTransform();
}

// Shown again, it takes its tint at once rather than with the next late update.
void Selectable::OnEnable() {
    RefreshTint();
}

// A control that disappears while held lets go, so a press is always followed by a release.
void Selectable::OnDisable() {
    // No finger is recorded as the releasing one, so a press cut short here does not pass
    // JustReleasedBy.
    justReleasedBy_ = NO_FINGER;
    while (!pressingFingers_.empty()) {
        pressingFingers_.pop_back();
        OnReleased();
    }
    RefreshTint();
}

void Selectable::LateUpdate() {
    RefreshTint();  // groups above may have changed
}

void Selectable::RefreshTint() {
    Graphic* graphic = TargetGraphic();
    if (!graphic)
        return;
    // Disabled is tested first: a control switched off under a finger shows disabledColor while
    // the finger stays listed, and pressedColor again if switched back on before the release.
    if (!IsInteractable())
        graphic->SetTint(colors_.disabledColor);
    else if (IsPressed())
        graphic->SetTint(colors_.pressedColor);
    else
        graphic->SetTint(colors_.normalColor);
}

void Selectable::Reflect(Reflector& r) {
    r.Field("interactable", interactable_);
    r.Field("targetGraphic", targetGraphic_);
    r.Field("colors", colors_);
}

}  // namespace Engine
