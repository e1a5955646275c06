/*
 * Moves a content rectangle behind a viewport by finger, by inertia or spring, or to a normalised
 * position, and reports when that position changes. Drag events place the content at once;
 * LateUpdate measures the finger's speed during a drag, carries the motion on after it and then
 * notifies listeners. Edges are compared in the viewport's local space, where content smaller than
 * the view is treated as filling it. Velocity and the previous content position carry over from
 * frame to frame, so the order of steps in LateUpdate matters.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Decay only multiplies the speed and would leave a tiny remainder for a long time, so anything
// slower than this counts as standing still.
constexpr float STOP_SPEED = 1.0f;

// A critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps a smoothing time of zero from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x) that stays between 0 and 1 however long the frame is.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step has passed the target: from 0 towards 10, a result of 10.5 is put back to
    // 10. The speed is cleared too, or the content would swing out on the other side.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

// Past an edge the content follows the finger less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f)
        return 0.0f;
    // In a view 400 long, a finger 100 past the edge moves the content only about 48 past it. The
    // stretch approaches the view's size but does not reach it.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    // The new content's position counts as already reported, so swapping content does not by
    // itself raise onValueChanged.
    reportedPosition_ = NormalizedPosition();
}

RectTransform& ScrollRect::Viewport() const {
    if (RectTransform* viewport = viewport_.Get())
        return *viewport;
    // Without a separate viewport, the scroll view's own object serves as one.
    return *GetSceneObject().AddComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
}

Vector2 ScrollRect::NormalizedPosition() const {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedOnAxis(position, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    SetNormalizedOnAxis(position, 1);
}

bool ScrollRect::ListensTo(PointerEvent event) const {
    return event == PointerEvent::Drag;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A finger put down on gliding content takes away its speed before a drag has even begun.
    velocity_ = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    // From where the finger went down, so the content stays under it.
    if (!content_ || !LocalPointInViewport(data.pressPosition, pointerStartLocal_))
        return;
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    Vector2 local;
    if (!dragging_ || !content_ || !LocalPointInViewport(data.position, local))
        return;
    // Measured from the start of the drag and not from the last event, so nothing accumulates and
    // the content comes back with the finger after a stretch.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The bounds are read where the content is now, so the check needs the step from there and not
    // the target position.
    const Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // This puts the content exactly on the edge. Clamped movement stays there, while the elastic
    // kind then lets part of the overshoot back in.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::Awake() {
    GetSceneObject().AddComponent<RectTransform>();
}

void ScrollRect::OnEnable() {
    // A drag cut short by disabling must not go on, and a fresh previous position keeps the time
    // spent disabled from showing up as speed.
    dragging_ = false;
    if (content_)
        previousContentPosition_ = content_->AnchoredPosition();
    reportedPosition_ = NormalizedPosition();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content)
        return;
    // Unscaled time keeps the content moving while the game's time is slowed or paused.
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0));
    if (!dragging_ && dt > 0.0f && (offset != Vector2(0) || velocity_ != Vector2(0))) {
        Vector2 position = content->AnchoredPosition();
        const bool enabled[2] = {horizontal_, vertical_};
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = velocity_[axis];
            if (!enabled[axis]) {
                speed = 0.0f;
            } else if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                // The offset leads back to the edge, so position plus offset is where the spring
                // comes to rest.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity_, dt);
            } else if (inertia_) {
                // The rate is the share of speed left after one second: at 0.1, a speed of 1000
                // falls to 100 in that time, whatever the frame rate.
                speed *= std::pow(decelerationRate_, dt);
                position[axis] += speed * dt;
            } else {
                speed = 0.0f;
            }
            // This does not stall a spring that has slowed down, because the remaining offset
            // drives it again on the next frame.
            if (std::abs(speed) < STOP_SPEED)
                speed = 0.0f;
        }
        // Inertia may have carried the content past an edge within this step, so it is brought
        // back before being written.
        if (movementType_ == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        const Vector2 dragVelocity = (content->AnchoredPosition() - previousContentPosition_) / dt;
        // Blends towards the measured speed so that one jerky frame does not decide the throw: a
        // frame of 0.02 s takes over a fifth of the difference. The clamp stops frames longer than
        // 0.1 s from overshooting.
        velocity_ += (dragVelocity - velocity_) * Mathf::Clamp01(dt * 10.0f);
    }
    // Must follow the speed measurement, which would otherwise read zero. It runs outside drags
    // too, so a new drag starts from a current value.
    previousContentPosition_ = content->AnchoredPosition();
    // Done once a frame after the motion, which also catches moves made through the setters or by
    // other code.
    ReportIfChanged();
}

void ScrollRect::Reflect(Reflector& r) {
    r.Field("content", content_);
    r.Field("viewport", viewport_);
    r.Field("horizontal", horizontal_);
    r.Field("vertical", vertical_);
    r.Field("movementType", movementType_);
    r.Field("elasticity", elasticity_);
    r.Field("inertia", inertia_);
    r.Field("decelerationRate", decelerationRate_);
    r.Field("onValueChanged", onValueChanged);
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    const Rect& rect = Viewport().GetRect();
    return {rect.Min(), rect.Max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    const RectTransform* content = content_.Get();
    if (!content)
        return {};
    const RectTransform& viewport = Viewport();
    Box box{Vector2(std::numeric_limits<float>::max()),
            Vector2(std::numeric_limits<float>::lowest())};
    for (const Vector3& corner : content->WorldCorners()) {
        // Going through world space takes in whatever rotation and scale lie between the content
        // and the viewport.
        const Vector3 local = viewport.InverseTransformPoint(corner);
        box.min = glm::min(box.min, Vector2(local));
        box.max = glm::max(box.max, Vector2(local));
    }
    // Content smaller than the view counts as the view's size, grown around its pivot.
    const Vector2 excess = ViewBounds().Size() - box.Size();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 400 high, content 100 high and a pivot at the top, the 300 missing are added
        // below, so short content stays pinned to its upper edge.
        if (excess[axis] > 0.0f) {
            box.min[axis] -= excess[axis] * pivot[axis];
            box.max[axis] += excess[axis] * (1.0f - pivot[axis]);
        }
    }
    return box;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    if (!content_)
        return 0.0f;
    const Box view = ViewBounds();
    const Box content = ContentBounds();
    const float hidden = content.Size()[axis] - view.Size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f)
        return view.min[axis] > content.min[axis] + 0.001f ? 1.0f : 0.0f;
    // Zero means the lower or left edges meet, one the upper or right. With the view starting at
    // -200, the content at -500 and 600 hidden, the result is 300 / 600 = 0.5.
    return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float position, int axis) {
    RectTransform* content = content_.Get();
    // A NaN or infinite position would otherwise spread into the content's transform.
    if (!content || !std::isfinite(position))
        return;
    const Box view = ViewBounds();
    const Box bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    // The inverse of NormalizedOnAxis: with the view starting at -200 and 600 hidden, position 1
    // wants the content to start at -800.
    const float wantedMin = view.min[axis] - position * hidden;
    const float shift = wantedMin - bounds.min[axis];
    if (std::abs(shift) <= 0.01f)
        return;
    Vector2 anchored = content->AnchoredPosition();
    anchored[axis] += shift;
    content->SetAnchoredPosition(anchored);
    // Leftover inertia would carry the content away from the position just set.
    velocity_[axis] = 0.0f;
}

// The correction that closes a gap between content and view once the content has moved by `delta`;
// zero on an axis without a gap or one that is switched off.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0);
    if (movementType_ == MovementType::Unrestricted || !content_)
        return offset;
    const Box view = ViewBounds();
    const Box content = ContentBounds();
    const bool enabled[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        const float min = content.min[axis] + delta[axis];
        const float max = content.max[axis] + delta[axis];
        const float minOffset = view.min[axis] - min;
        const float maxOffset = view.max[axis] - max;
        // A gap at the lower or left edge: content starting at 30 in a view starting at 0 gives
        // -30. ContentBounds is at least as large as the view, so gaps do not open at both ends at
        // once.
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    // Used without a null check, so callers must have made sure there is content.
    RectTransform* content = content_.Get();
    const Vector2 current = content->AnchoredPosition();
    // An axis that is switched off keeps its current value, whatever the caller worked out for it.
    if (!horizontal_)
        position.x = current.x;
    if (!vertical_)
        position.y = current.y;
    if (position != current)
        content->SetAnchoredPosition(position);
}

bool ScrollRect::LocalPointInViewport(const Vector2& screenPoint, Vector2& local) const {
    return Viewport().ScreenPointToLocal(screenPoint, local);
}

void ScrollRect::ReportIfChanged() {
    const Vector2 position = NormalizedPosition();
    if (position == reportedPosition_)
        return;
    // Stored before listeners run, so a listener that moves the content causes a new report on the
    // next LateUpdate.
    reportedPosition_ = position;
    onValueChanged.Invoke(position);
}

}  // namespace Engine
