#pragma once
// Implemented by UI components that react to fingers. The event system sends each event to
// the nearest object, from the touched graphic upwards, that has a live listener for it.

#include "engine/ui/PointerEventData.h"

namespace Engine {

enum class PointerEvent : unsigned {
    Down = 1u << 0,
    Up = 1u << 1,
    Click = 1u << 2,
    /// Initialise, begin, drag and end.
    Drag = 1u << 3,
};

class PointerListener {
public:
    virtual ~PointerListener() = default;

    /// Whether this listener takes the given kind of event.
    virtual bool ListensTo(PointerEvent event) const = 0;

    virtual void OnPointerDown(PointerEventData&) {}
    /// Sent to the object that took the press, wherever the finger is lifted.
    virtual void OnPointerUp(PointerEventData&) {}
    /// Lifted over the object that took the press, without a drag in between.
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace Engine
