#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a handle that the
// finger drags. onValueChanged fires only when the value actually changes.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    UIEvent<float> onValueChanged;

    float Value() const { return value_; }
    /// Clamped to min..max (and rounded with whole numbers).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    /// The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);

    RectTransform* FillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);

    bool ListensTo(PointerEvent event) const override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    void OnEnable() override;
    void Reflect(Reflector& r) override;

protected:
    void OnPressed(PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    int Axis() const;
    bool Reversed() const;
    void UpdateVisuals();
    void FollowFinger(const PointerEventData& data);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace Engine
