#pragma once
// A window (the viewport) onto a larger content rectangle that the finger drags, with
// inertia and an elastic or clamped edge. The normalised position runs from 0 to 1 on each
// axis (0 = left or bottom edge of the content in view) and onValueChanged reports it
// whenever it changes. The content is a child of the viewport.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerListener.h"
#include "engine/ui/UIEvent.h"

#include "engine/core/Behaviour.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Behaviour, public PointerListener {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    UIEvent<Vector2> onValueChanged;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    /// The viewport, this object's own rectangle unless set.
    RectTransform& Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool enabled) { horizontal_ = enabled; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool enabled) { vertical_ = enabled; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    /// Fraction of the speed kept after one second.
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = Mathf::Clamp01(rate); }
    /// Seconds an elastic edge takes to spring back.
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);
    /// Content speed in viewport units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(const Vector2& velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2(0); }
    bool IsDragging() const { return dragging_; }

    bool ListensTo(PointerEvent event) const override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;

private:
    struct Box {
        Vector2 min{0};
        Vector2 max{0};
        Vector2 Size() const { return max - min; }
    };

    Box ViewBounds() const;
    Box ContentBounds() const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float position, int axis);
    /// How far the content would stick out past the view after moving by `delta`.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    bool LocalPointInViewport(const Vector2& screenPoint, Vector2& local) const;
    void ReportIfChanged();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vector2 velocity_{0};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0};
    Vector2 contentStartPosition_{0};
    Vector2 previousContentPosition_{0};
    Vector2 reportedPosition_{-1};
};

}  // namespace Engine
