#pragma once
// A drop-down strip of controls that slides out and back; its controls take touches only
// while it is out.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class RectTransform;
class Selectable;
class Toggle;
}  // namespace Engine

namespace Tavi {

class SettingsUI : public Engine::Behaviour {
public:
    void Toggle();
    void Open();
    void Close();
    bool Value() const { return value; }

    void OnEnable() override;
    void Reflect(Engine::Reflector& r) override;

    std::vector<Engine::Ref<Engine::Selectable>> items;
    Engine::Ref<Engine::RectTransform> slider;
    Engine::Ref<Engine::Button> a;
    Engine::Ref<Engine::Toggle> b;
    float transitionTime = 0.4f;
    bool value = false;

private:
    void SlideTo(float y, bool interactiveAfter);
};

}  // namespace Tavi
