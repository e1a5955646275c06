#pragma once
// A control that clicks. onPress and onRelease bracket a finger holding it (buttons held
// to act, like the colour buttons); onClick fires when the finger lifts over it without
// having dragged away.

#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class World;

class Button : public Selectable {
public:
    using ClickListener = std::function<void(Button&)>;
    /// Told of every click of every button in `world` before its onClick, so the game can
    /// give all of them the same feedback; an empty listener removes it.
    static void SetClickListener(World& world, ClickListener listener);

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
