#include "game/screens/LevelSelect.h"

#include <vector>

#include "engine/core/Reflector.h"
#include "engine/ui/Dropdown.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/framework/SceneManager.h"

namespace Tavi {

std::string LevelSelect::EntryName(int number, const std::string& levelName) {
    return std::to_string(number) + ". " + levelName;
}

void LevelSelect::Start() {
    if (!dropdown)
        return;
    const std::vector<std::string>& levels = AssetManager::LevelList();
    std::vector<std::string> entries;
    entries.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        entries.push_back(EntryName(static_cast<int>(i) + 1, levels[i]));
    dropdown->SetOptions(std::move(entries));
    ShowPlayedLevel();
    started = true;
    dropdown->onValueChanged.AddListener(GetSceneObject(),
                                         [this](int index) { OnValueChange(index); });
}

void LevelSelect::OnEnable() {
    // A chooser on a screen kept between levels shows the level being played, not the one
    // of its first showing.
    if (started && dropdown)
        ShowPlayedLevel();
}

void LevelSelect::ShowPlayedLevel() {
    const Profile* profile = Profile::Instance();
    dropdown->SetValueWithoutNotify(profile ? profile->Level() - 1 : 0);
}

void LevelSelect::OnValueChange(int index) {
    Profile* profile = Profile::Instance();
    if (!profile || index + 1 == profile->Level())
        return;
    profile->SetLevel(index + 1);
    if (SceneManager* manager = SceneManager::Instance())
        manager->ReloadScene(SceneID::Gameplay);
}

void LevelSelect::Reflect(Engine::Reflector& r) {
    r.Field("dropdown", dropdown);
}

}  // namespace Tavi
