#pragma once
// Clips the drawing and the touches of everything below it to its rectangle (scroll view
// viewports, list windows).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform;

class RectMask : public Behaviour {
public:
    /// Whether a live mask on `node` or above it leaves this screen point outside.
    static bool ClipsOut(const Transform& node, const Vector2& screenPoint);
    /// The intersection of the screen rectangles of the live masks on `node` and above it;
    /// false (and `clip` untouched) when no mask applies.
    static bool ClipRectAt(const Transform& node, Rect& clip);

    void Awake() override;
};

}  // namespace Engine
