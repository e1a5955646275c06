#pragma once
// A development panel of sliders over the feel parameters: the drawing speed, the sprinkle
// delay, the physics gravity and the fill grid size. Moving a slider applies its value at
// once; save and load keep the values in the preference store under "tunning_" + name.
// Creating the panel applies every value once and then any stored ones.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/screens/UISlider.h"

namespace Engine {
class Button;
class SceneObject;
class Toggle;
class Transform;
}  // namespace Engine

namespace Tavi {

class UITuning : public Engine::Behaviour {
public:
    static constexpr const char* KEY_PREFIX = "tunning_";
    /// Whether the build carries the panel (the FROSTING_DEVELOPMENT_TOOLS build setting).
    static bool InBuild();

    void AddNewTunningOption(const std::string& id, float value, float min, float max,
                             UISlider::Apply onValueChanged);
    void OnValueChanged(bool isOn);
    void Save();
    void Load();
    UISlider* Row(const std::string& key) const;
    const std::vector<std::string>& Keys() const { return listKey; }

    void Start() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Toggle> toggleHide;
    Engine::Ref<Engine::Button> btnSave;
    Engine::Ref<Engine::Button> btnLoad;
    Engine::Ref<Engine::SceneObject> TunningPanel;
    Engine::Ref<Engine::SceneObject> rowTemplate;
    Engine::Ref<Engine::Transform> content;

private:
    void AddTheFourOptions();

    std::map<std::string, Engine::Ref<UISlider>> dictUISlider;
    std::vector<std::string> listKey;
};

}  // namespace Tavi
