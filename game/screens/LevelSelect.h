#pragma once
// A level chooser: a drop-down list of every level of the level list; choosing another
// level plays it at once in a fresh gameplay scene.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Dropdown;
}

namespace Tavi {

class LevelSelect : public Engine::Behaviour {
public:
    /// "N. name" for the level counted from 1.
    static std::string EntryName(int number, const std::string& levelName);

    void OnValueChange(int index);

    void Start() override;
    void OnEnable() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Dropdown> dropdown;

private:
    void ShowPlayedLevel();

    bool started = false;
};

}  // namespace Tavi
