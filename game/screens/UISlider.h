#pragma once
// One row of the tuning panel: the value's name, a slider and the value as a number. Moving
// the slider applies the value at once through `onValueChanged`.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine

namespace Tavi {

class UISlider : public Engine::Behaviour {
public:
    using Apply = std::function<void(float)>;

    /// "0.##": at most two decimals, no trailing zeros.
    static std::string FormatValue(float value);

    void Init(const std::string& name, float value, float min, float max, Apply apply);
    void UpdateValue(float val);
    /// Through the slider, which clamps it to its range before it is applied.
    void SetValue(float val);
    float value() const { return _curvalue; }

    void Awake() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Text> txtName;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> txtNumb;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Apply onValueChanged;

private:
    void BindSlider();

    float _curvalue = 0.0f;
};

}  // namespace Tavi
