#pragma once
// Base of the controls a finger operates (button, toggle, slider, drop-down): the
// interactable switch, and the state colours it gives its target graphic.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerListener.h"

namespace Engine {

class Graphic;
class RectTransform;

/// Tints a control's target graphic takes in each state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);

    void Reflect(Reflector& r);
};

class Selectable : public Behaviour, public PointerListener {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Interactable, live, and allowed by every group above it.
    bool IsInteractable() const;
    /// Whether a finger is holding this control down.
    bool IsPressed() const { return !pressingFingers_.empty(); }

    /// The graphic that shows the state colours: the one set, else the object's own.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    RectTransform& GetRectTransform() const;

    bool ListensTo(PointerEvent event) const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Reflect(Reflector& r) override;

protected:
    /// A finger went down on the control while it was interactable.
    virtual void OnPressed(PointerEventData&) {}
    /// That finger let go, wherever it is now, or the control was disabled while held.
    virtual void OnReleased() {}
    /// Puts the state colour on the target graphic.
    void RefreshTint();
    /// Whether this finger held the control until the release just sent: a click counts
    /// only then (not after the control was hidden or disabled under the finger).
    bool JustReleasedBy(int pointerId) const { return justReleasedBy_ == pointerId; }

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    std::vector<int> pressingFingers_;
    int justReleasedBy_ = NO_FINGER;
    static constexpr int NO_FINGER = -0x7fffffff;
};

}  // namespace Engine
