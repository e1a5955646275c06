#pragma once
// A control that clicks. onPress and onRelease bracket a finger holding it (buttons held
// to act, like the colour buttons); onClick fires when the finger lifts over it without
// having dragged away.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<> onPress;
    UIEvent<> onRelease;

    bool ListensTo(PointerEvent event) const override;
    void OnPointerClick(PointerEventData& data) override;
    void Reflect(Reflector& r) override;

protected:
    void OnPressed(PointerEventData& data) override;
    void OnReleased() override;
};

}  // namespace Engine
