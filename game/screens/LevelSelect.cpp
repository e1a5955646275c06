/*
 * Offers the level list through one of two widgets: the recycling list when it is set, otherwise
 * the drop-down. Start fills the chosen widget and then sets started, which keeps OnEnable from
 * refreshing a widget that has not been filled. A choice from either one ends in OnValueChange,
 * which stores the level in the profile and reloads gameplay. Indices count from 0 and profile
 * levels from 1, so each crossing between them adds or takes away one.
 */
#include "game/screens/LevelSelect.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/Profile.h"
#include "game/framework/AssetManager.h"
#include "game/framework/SceneManager.h"
#include "game/screens/UIListWrapper.h"

namespace Tavi {

std::string LevelSelect::EntryName(int number, const std::string& levelName) {
    return std::to_string(number) + ". " + levelName;
}

namespace {
// Level 7 gives index 6, whose entry reads "7. name". Without a profile the first level counts as
// played.
int PlayedIndex() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->Level() - 1 : 0;
}
}  // namespace

void LevelSelect::Start() {
    if (list) {
        StartList();
        return;
    }
    if (!dropdown)
        return;
    const std::vector<std::string>& levels = AssetManager::LevelList();
    std::vector<std::string> entries;
    entries.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        entries.push_back(EntryName(static_cast<int>(i) + 1, levels[i]));
    dropdown->SetOptions(std::move(entries));
    // Selected before the listener is added and without a notification, so showing the played
    // level cannot start a reload.
    ShowPlayedLevel();
    started = true;
    dropdown->onValueChanged.AddListener(GetSceneObject(),
                                         [this](int index) { OnValueChange(index); });
}

void LevelSelect::StartList() {
    // Set before Init, so that any row shown during Init can already be filled.
    list->onItemVisible = [this](Engine::SceneObject& row, int index) { FillRow(row, index); };
    list->Init(static_cast<int>(AssetManager::LevelList().size()));
    if (listPanel)
        listPanel->SetActive(false);
    ShowCaption(PlayedIndex());
    started = true;
}

void LevelSelect::FillRow(Engine::SceneObject& row, int index) {
    const std::vector<std::string>& levels = AssetManager::LevelList();
    if (index < 0 || index >= static_cast<int>(levels.size()))
        return;
    if (auto* label = row.GetComponentInChildren<Engine::Text>(true))
        label->SetText(EntryName(index + 1, levels[static_cast<std::size_t>(index)]));
    // A row is filled again each time it shows another level.
    if (auto* button = row.GetComponent<Engine::Button>()) {
        // Without this, a row that showed level 3 and now shows level 12 would choose both on one
        // tap.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(GetSceneObject(), [this, index] { ChooseRow(index); });
    }
}

void LevelSelect::ShowCaption(int index) {
    const std::vector<std::string>& levels = AssetManager::LevelList();
    if (caption && index >= 0 && index < static_cast<int>(levels.size()))
        caption->SetText(EntryName(index + 1, levels[static_cast<std::size_t>(index)]));
}

void LevelSelect::ToggleList() {
    if (!list || !listPanel)
        return;
    const bool open = !listPanel->ActiveSelf();
    listPanel->SetActive(open);
    if (!open || !list->content || !list->viewport)
        return;
    // Opens on the level being played, as far down as the list goes.
    const float end = std::max(0.0f, list->content->SizeDelta().y - list->viewport->Size().y);
    // With rows of 100, content of 3000 and a viewport of 800, end is 2200: level 6 scrolls to
    // 500, while level 30 would need 2900 and stops at 2200. A list shorter than its viewport has
    // end 0 and stays at the top.
    const float played = static_cast<float>(PlayedIndex()) * list->ItemSize();
    list->content->SetAnchoredPosition({0, std::clamp(played, 0.0f, end)});
    // The content was moved from code, so the list is told to bring its rows in line with the new
    // position.
    list->OnScrolled();
}

void LevelSelect::ChooseRow(int index) {
    if (listPanel)
        listPanel->SetActive(false);
    // Done here because OnValueChange returns early when the level already being played is chosen.
    ShowCaption(index);
    OnValueChange(index);
}

void LevelSelect::OnEnable() {
    // A chooser on a screen kept between levels shows the level being played, not the one
    // of its first showing.
    if (started && dropdown)
        ShowPlayedLevel();
    if (started && list)
        ShowCaption(PlayedIndex());
}

// Does not test dropdown; callers must have done so.
void LevelSelect::ShowPlayedLevel() {
    const Profile* profile = Profile::Instance();
    dropdown->SetValueWithoutNotify(profile ? profile->Level() - 1 : 0);
}

void LevelSelect::OnValueChange(int index) {
    Profile* profile = Profile::Instance();
    // Choosing the current level leaves the running game alone.
    if (!profile || index + 1 == profile->Level())
        return;
    // Stored before the reload, so the fresh scene finds the new level in the profile.
    profile->SetLevel(index + 1);
    if (SceneManager* manager = SceneManager::Instance())
        manager->ReloadScene(SceneID::Gameplay);
}

void LevelSelect::Reflect(Engine::Reflector& r) {
    r.Field("dropdown", dropdown);
    r.Field("list", list);
    r.Field("listPanel", listPanel);
    r.Field("caption", caption);
}

}  // namespace Tavi
