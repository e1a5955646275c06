#pragma once
// An on/off control; a click flips it. Its check-mark graphic shows only while it is on.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Toggle : public Selectable {
public:
    /// Fires with the new state, only when the state changes.
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* CheckGraphic() const { return graphic_.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    bool ListensTo(PointerEvent event) const override;
    void OnPointerClick(PointerEventData& data) override;

    void OnEnable() override;
    void Reflect(Reflector& r) override;

private:
    void Set(bool on, bool notify);
    void ShowCheck();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

}  // namespace Engine
