/*
 * Derives a rectangle and a local position from anchors, pivot, anchored position and size delta.
 * A change to the layout fields flows down: the rectangle is recomputed from the parent's, the
 * pivot is placed, and child rectangles follow if this one changed. A direct move of the transform
 * flows the other way and rewrites the anchored position. The last known local position and the
 * placing flag keep these two directions from feeding each other.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

#include "engine/core/Reflector.h"

namespace Engine {

namespace {

Vector2 Xy(const Vector3& v) {
    return {v.x, v.y};
}

}  // namespace

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    SetAnchors(anchor, anchorMax_);
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    SetAnchors(anchorMin_, anchor);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    pivot_ = pivot;
    Relayout();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    anchoredPosition_ = position;
    // A move leaves the rectangle as it is in local space, so the children need no new layout.
    PlaceAtAnchoredPosition();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    sizeDelta_ = size;
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    Vector2 delta = sizeDelta_;
    // Takes away what the anchors already span: in a parent 400 wide with anchors at 0.25 and 0.75
    // the span is 200, so a size of 300 needs a delta of 100.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - sizeDelta_ * pivot_;
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (Vector2(1) - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& offset) {
    const Vector2 change = offset - OffsetMin();
    sizeDelta_ -= change;
    // Holds the upper-right corner still. With a delta of 100, a central pivot and position 0,
    // moving the lower offset from -50 to -30 gives a delta of 80 and a position of 10, and the
    // upper offset stays at 50.
    anchoredPosition_ += change * (Vector2(1) - pivot_);
    Relayout();
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 change = offset - OffsetMax();
    sizeDelta_ += change;
    // The mirror case: shifting by the pivot's share of the change holds the lower-left corner
    // still.
    anchoredPosition_ += change * pivot_;
    Relayout();
}

void RectTransform::StretchToParent() {
    anchorMin_ = Vector2(0);
    anchorMax_ = Vector2(1);
    sizeDelta_ = Vector2(0);
    anchoredPosition_ = Vector2(0);
    Relayout();
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Vector2 min = rect_.Min();
    const Vector2 max = rect_.Max();
    return {TransformPoint({min.x, min.y, 0}), TransformPoint({min.x, max.y, 0}),
            TransformPoint({max.x, max.y, 0}), TransformPoint({max.x, min.y, 0})};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = WorldCorners();
    Vector2 min(std::numeric_limits<float>::max());
    Vector2 max(std::numeric_limits<float>::lowest());
    // Rotation or a negative scale changes which corner lies outermost, so the box is grown over
    // the four of them.
    for (const Vector3& c : corners) {
        min = glm::min(min, Xy(c));
        max = glm::max(max, Xy(c));
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

bool RectTransform::ScreenPointToLocal(const Vector2& point, Vector2& local) const {
    const Vector3 normal = Forward();
    // A plane seen edge-on has almost no z in its normal, and the division below would blow up.
    if (std::abs(normal.z) < 1e-6f)
        return false;
    const Vector3 planePoint = Position();
    // Solves the plane's equation for z at the point's x and y. For an unrotated rectangle the dot
    // product is zero and the depth is simply the rectangle's own z.
    const float depth = planePoint.z + glm::dot(Xy(planePoint) - point, Xy(normal)) / normal.z;
    const Vector3 hit = InverseTransformPoint({point.x, point.y, depth});
    // The output is written only after this check, so a caller's value survives a failed
    // conversion.
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y))
        return false;
    local = Xy(hit);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& point) const {
    Vector2 local;
    return ScreenPointToLocal(point, local) && rect_.Contains(local);
}

void RectTransform::Reflect(Reflector& r) {
    Transform::Reflect(r);
    r.Field("anchorMin", anchorMin_);
    r.Field("anchorMax", anchorMax_);
    r.Field("pivot", pivot_);
    r.Field("anchoredPosition", anchoredPosition_);
    r.Field("sizeDelta", sizeDelta_);
    // Loading fills the fields without going through the setters, so the derived rectangle and
    // position must be brought up to date here.
    if (r.IsLoading())
        Relayout();
}

Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(Parent());
    return parent ? parent->rect_ : Rect{};
}

Rect RectTransform::ComputeRect(const Rect& parent) const {
    const Vector2 size =
        (anchorMax_ - anchorMin_) * Vector2(parent.width, parent.height) + sizeDelta_;
    // The pivot sits at the origin: a size of 100 with a pivot of 0.5 runs from -50 to 50.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 parentSize(parent.width, parent.height);
    // With anchors at 0 and 1 and a pivot of 0.25 the point lies a quarter of the way across; in a
    // parent 400 wide that starts at -200 this is -100.
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.Min() + parentSize * anchor;
}

void RectTransform::PlaceAtAnchoredPosition() {
    const Vector2 xy = AnchorReference(ParentRect()) + anchoredPosition_;
    const Vector3 local(xy.x, xy.y, LocalPosition().z);
    // Recorded before the write, with the flag raised around it, so that OnTransformChanged does
    // not mistake this placement for a move from outside.
    knownLocal_ = local;
    if (local != LocalPosition()) {
        placing_ = true;
        SetLocalPosition(local);
        placing_ = false;
    }
}

void RectTransform::Relayout() {
    const Rect previous = rect_;
    rect_ = ComputeRect(ParentRect());
    PlaceAtAnchoredPosition();
    // Children depend on this rectangle and not on where it sits, so an unchanged one ends the
    // descent. The position has already been placed by then.
    if (rect_ == previous)
        return;
    ++rectVersion_;
    for (Transform* child : Children()) {
        if (auto* rect = dynamic_cast<RectTransform*>(child))
            rect->Relayout();
    }
}

void RectTransform::OnTransformChanged() {
    if (!attached_) {
        // Just replaced a plain transform: keep where the object was, then let the
        // children find their anchors in the new rectangle.
        attached_ = true;
        rect_ = ComputeRect(ParentRect());
        knownLocal_ = LocalPosition();
        // The reverse of PlaceAtAnchoredPosition: the offset is worked out from the place the
        // object already has.
        anchoredPosition_ = Xy(knownLocal_) - AnchorReference(ParentRect());
        for (Transform* child : Children()) {
            if (auto* rect = dynamic_cast<RectTransform*>(child))
                rect->Relayout();
        }
        return;
    }
    if (placing_ || LocalPosition() == knownLocal_)
        return;  // an ancestor moved, or this rectangle placed itself
    // Someone moved the transform directly. With the anchor point at 10 and a new local x of 30,
    // the anchored x becomes 20, and a later layout keeps the object there.
    knownLocal_ = LocalPosition();
    anchoredPosition_ = Xy(knownLocal_) - AnchorReference(ParentRect());
}

void RectTransform::OnParentChanged() {
    // The anchored position is kept and the local position is derived again from the new parent's
    // rectangle.
    Relayout();
}

}  // namespace Engine
