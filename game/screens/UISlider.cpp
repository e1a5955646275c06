/*
 * Routes a row's value through its slider: Init and SetValue only move the slider, and its
 * listener, UpdateValue, stores the value, shows the number and calls the apply function.
 */
#include "game/screens/UISlider.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Tavi {

std::string UISlider::FormatValue(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
    std::string text = buffer;
    // "1.50" becomes "1.5" and "2.00" becomes "2.", which then loses its point. A tiny negative
    // value ends as "-0" and is returned as "0".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

void UISlider::Awake() {
    BindSlider();
}

// Also from Init: a row made under a hidden panel has not woken yet, and must apply at once.
void UISlider::BindSlider() {
    if (!slider)
        return;
    // Awake may run after Init; without clearing first, each change would be applied twice.
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener(GetSceneObject(), [this](float val) { UpdateValue(val); });
}

void UISlider::UpdateValue(float val) {
    _curvalue = val;
    if (txtNumb)
        txtNumb->SetText(FormatValue(val));
    if (onValueChanged)
        onValueChanged(val);
}

void UISlider::Init(const std::string& name, float value, float min, float max, Apply apply) {
    if (txtName)
        txtName->SetText(name);
    minValue = min;
    maxValue = max;
    onValueChanged = std::move(apply);
    if (!slider)
        return;
    BindSlider();
    // The range goes in before the value, which would otherwise be clamped to the old limits.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValue(value);
}

void UISlider::SetValue(float val) {
    if (slider)
        slider->SetValue(val);
}

void UISlider::Reflect(Engine::Reflector& r) {
    r.Field("txtName", txtName);
    r.Field("slider", slider);
    r.Field("txtNumb", txtNumb);
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
}

}  // namespace Tavi
