#pragma once
// Routes the fingers of one world to its UI. At the input phase, right after the touches of
// the frame are known, it finds the topmost graphic under each finger and sends press,
// release, click and drag events up from it; game code runs afterwards and asks
// IsPointerOverUI to leave touches on the UI alone.

#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerListener.h"

namespace Engine {

class Graphic;
class SceneObject;
class World;
struct Touch;

class EventSystem {
public:
    /// Runs right after the input step of the frame.
    static constexpr int PHASE_ORDER = -900;
    /// Pixels a finger travels before a press becomes a drag.
    static constexpr float DRAG_THRESHOLD = 10.0f;

    /// The event system of `world`, hooked into its frame on first use.
    static EventSystem& Of(World& world);
    static EventSystem& Current();

    /// Whether the first touch is over a UI element (false without a touch).
    static bool IsPointerOverUI();
    /// Whether this finger is over a UI element, as seen when the frame's input was routed.
    bool IsPointerOverUI(int fingerId) const;

    /// The topmost graphic a finger at this screen point hits, or null.
    Graphic* Raycast(const Vector2& screenPoint) const;
    /// Every graphic hit there, topmost first.
    std::vector<Graphic*> RaycastAll(const Vector2& screenPoint) const;

    /// Fits the canvases, runs the layouts and routes this frame's touches.
    void Process();

private:
    struct PointerState {
        PointerEventData data;
        Ref<SceneObject> press;
        Ref<SceneObject> drag;
        bool eligibleForClick = false;
    };

    void Press(PointerState& state, const Touch& touch, Graphic* hit);
    void Move(PointerState& state, const Touch& touch);
    void Release(PointerState& state, const Touch& touch, Graphic* hit);

    World* world_ = nullptr;
    std::map<int, PointerState> pointers_;
    std::map<int, bool> overUI_;
};

}  // namespace Engine
