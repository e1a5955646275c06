/*
 * Holds a number within a range and shows it through the anchors of a fill and a handle. A press
 * or drag becomes a fraction of the area the handle moves in, then a value, which passes through
 * Set just as values from code do. Set clamps, stores, redraws and then notifies, in that order.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    // Needed because Set returns early when the value stays the same, yet its fraction can change:
    // 5 in 0..10 is still 5 when the maximum becomes 20, but the fraction falls from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_))
        return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, fraction));
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

bool Slider::ListensTo(PointerEvent event) const {
    return event == PointerEvent::Drag || Selectable::ListensTo(event);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnPressed(PointerEventData& data) {
    FollowFinger(data);
}

void Slider::OnDrag(PointerEventData& data) {
    // A drag whose press was refused, or was ended by disabling the control, leaves the value
    // alone.
    if (IsInteractable() && IsPressed())
        FollowFinger(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("minValue", minValue_);
    r.Field("maxValue", maxValue_);
    r.Field("wholeNumbers", wholeNumbers_);
    r.Field("value", value_);
    r.Field("direction", direction_);
    r.Field("fillRect", fillRect_);
    r.Field("handleRect", handleRect_);
    r.Field("onValueChanged", onValueChanged);
    // Clamping waits until the limits and the rounding switch are read. The value is written
    // directly, so loading does not fire onValueChanged.
    if (r.IsLoading()) {
        value_ = ClampValue(value_);
        UpdateVisuals();
    }
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (clamped == value_)
        return;
    value_ = clamped;
    UpdateVisuals();
    // The value is already stored, so a listener reading Value() gets the new one, and setting
    // that same value again stops at the equality test.
    if (notify)
        onValueChanged.Invoke(value_);
}

float Slider::ClampValue(float value) const {
    // Limits given in reverse order still form a range. NaN and either infinity become the lower
    // limit.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    float clamped = std::isfinite(value) ? Mathf::Clamp(value, lo, hi) : lo;
    if (wholeNumbers_)
        clamped = std::round(clamped);
    return clamped;
}

int Slider::Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float fraction = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        // At fraction 0.25, left to right fills 0 to 0.25 on x and right to left fills 0.75 to 1;
        // the handle's two anchors meet at 0.25 or 0.75. The other axis spans the whole parent.
        Vector2 min(0), max(1);
        if (Reversed())
            min[axis] = 1.0f - fraction;
        else
            max[axis] = fraction;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min(0), max(1);
        min[axis] = max[axis] = Reversed() ? 1.0f - fraction : fraction;
        handle->SetAnchors(min, max);
    }
}

// The finger's place along the area the handle (or else the fill) moves in sets the value.
void Slider::FollowFinger(const PointerEventData& data) {
    RectTransform* moving = handleRect_ ? handleRect_.Get() : fillRect_.Get();
    auto* area = moving ? dynamic_cast<RectTransform*>(moving->Parent()) : nullptr;
    if (!area)
        area = &GetRectTransform();
    const int axis = Axis();
    const Rect& rect = area->GetRect();
    const float length = axis == 0 ? rect.width : rect.height;
    Vector2 local;
    if (length <= 0.0f || !area->ScreenPointToLocal(data.position, local))
        return;
    // With the area's left edge at -100, a width of 200 and the finger at 50, this is 150 / 200 =
    // 0.75, or 0.25 when reversed.
    const float fraction = Mathf::Clamp01((local[axis] - rect.Min()[axis]) / length);
    SetNormalizedValue(Reversed() ? 1.0f - fraction : fraction);
}

}  // namespace Engine
