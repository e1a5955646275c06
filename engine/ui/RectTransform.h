#pragma once
// A transform laid out as a rectangle inside its parent's rectangle. Anchors are fractions of
// the parent rectangle; the pivot is a fraction of this one. The anchored position is the
// pivot's offset from the anchor point (the pivot-weighted point between the anchors), and
// the size is the anchors' span plus sizeDelta. When a parent's rectangle changes, children
// keep their anchored positions. A UI object's world space is the screen's pixels.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot);
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& position);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& size);

    /// This rectangle in its own local space (the pivot is at the origin).
    const Rect& GetRect() const { return rect_; }
    Vector2 Size() const { return {rect_.width, rect_.height}; }
    /// Changes sizeDelta so that the size along `axis` becomes `size`.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& offset);
    /// Stretches to the whole parent rectangle.
    void StretchToParent();

    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    /// Bounding box of the world corners in screen pixels.
    Rect ScreenRect() const;
    /// Whether a screen point, looking into the screen, hits this rectangle.
    bool ContainsScreenPoint(const Vector2& point) const;
    /// The screen point looking into the screen that hits this rectangle's plane, in local
    /// space; false when the plane is edge-on.
    bool ScreenPointToLocal(const Vector2& point, Vector2& local) const;

    void Reflect(Reflector& r) override;

    /// Bumps whenever the rectangle's size or pivot changes (Version() covers moves).
    std::uint64_t RectVersion() const { return rectVersion_; }

protected:
    void OnTransformChanged() override;
    void OnParentChanged() override;

private:
    Rect ParentRect() const;
    Rect ComputeRect(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    /// Recomputes the rectangle and the local position from the layout fields, then lets
    /// the children follow.
    void Relayout();
    void PlaceAtAnchoredPosition();

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchoredPosition_{0};
    Vector2 sizeDelta_{100};
    Rect rect_{-50, -50, 100, 100};
    // The local position this rectangle last derived or wrote; any other value means
    // someone moved the transform directly and the anchored position follows it.
    Vector3 knownLocal_{0};
    bool placing_ = false;
    bool attached_ = false;
    std::uint64_t rectVersion_ = 0;
};

}  // namespace Engine
