#pragma once
// A level chooser: a drop-down list of every level of the level list; choosing another
// level plays it at once in a fresh gameplay scene. With a recycling list the rows of the
// open list are the few in view, however many levels there are.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Dropdown;
class SceneObject;
class Text;
}  // namespace Engine

namespace Tavi {

class UIListWrapper;

class LevelSelect : public Engine::Behaviour {
public:
    /// "N. name" for the level counted from 1.
    static std::string EntryName(int number, const std::string& levelName);

    void OnValueChange(int index);
    /// Opens or closes the recycling list (the caption button's tap).
    void ToggleList();
    /// A row of the recycling list was tapped.
    void ChooseRow(int index);

    void Start() override;
    void OnEnable() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Dropdown> dropdown;
    Engine::Ref<UIListWrapper> list;
    Engine::Ref<Engine::SceneObject> listPanel;
    Engine::Ref<Engine::Text> caption;

private:
    void ShowPlayedLevel();
    void StartList();
    void FillRow(Engine::SceneObject& row, int index);
    void ShowCaption(int index);

    bool started = false;
};

}  // namespace Tavi
