/*
 * Resolves the game's shared content by resource path and keeps what it has loaded. Awake fills
 * the fields the scene left unset and loads the level list. That list lives in one process-wide
 * state behind static methods, so it can be used without a manager, while presets and box names
 * belong to the instance and are loaded on first request. GetLevel combines the list with the
 * player's level to pick a template.
 */
#include "game/framework/AssetManager.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/serialize/TextAsset.h"
#include "game/framework/BoxData.h"
#include "game/framework/CSVReader.h"
#include "game/framework/ConfigPort.h"
#include "game/framework/PlayerPort.h"

namespace Tavi {

namespace {
// The mutex guards loading and resetting. loaded is separate from names because a list that came
// out empty still counts as loaded.
struct LevelListState {
    std::mutex mutex;
    bool loaded = false;
    std::vector<std::string> names;
};

LevelListState& Levels() {
    static LevelListState state;
    return state;
}
}  // namespace

namespace {
template <class T>
void LoadIfUnset(std::shared_ptr<T>& field, const char* path) {
    // A value set by the scene wins. A resource that is not a T leaves the field null, since the
    // cast gives null.
    if (!field)
        field = std::dynamic_pointer_cast<T>(Engine::Resources::TryLoad(path, typeid(T)));
}
}  // namespace

void AssetManager::Awake() {
    LoadIfUnset(guideline, DEFAULT_GUIDELINE);
    LoadIfUnset(strokeDisplay, DEFAULT_STROKE_DISPLAY);
    LoadIfUnset(cakeMaterial, DEFAULT_CAKE_MATERIAL);
    LoadIfUnset(diskMaterial, DEFAULT_DISK_MATERIAL);
    LoadIfUnset(cakeRenderer, DEFAULT_CAKE_RENDERER);
    LoadIfUnset(boxMaterial, DEFAULT_BOX_MATERIAL);
    LoadCsv();
}

const std::vector<std::string>& AssetManager::LevelList() {
    LoadCsv();
    return Levels().names;
}

void AssetManager::LoadCsv() {
    LevelListState& state = Levels();
    // Held through the whole load, so two threads asking at once read the file once. The mutex is
    // not recursive: nothing called below may come back to LevelList or ResetLevelList.
    std::lock_guard lock(state.mutex);
    if (state.loaded)
        return;
    state.names = LoadCsv(ConfigPort::Current().NewLevelDesign() ? NEW_LEVEL_LIST : LEVEL_LIST);
    state.loaded = true;
}

std::vector<std::string> AssetManager::LoadCsv(const std::string& csvFile) {
    std::vector<std::string> names;
    names.reserve(100);
    const auto text = Engine::Resources::Load<Engine::TextAsset>(csvFile);
    if (!text)
        return names;
    // Bad content gets one warning per file; the rows that make sense still count.
    bool warned = false;
    const auto warn = [&](const std::string& problem) {
        if (!warned)
            Engine::Log::Warning("AssetManager: " + csvFile + " " + problem);
        warned = true;
    };
    std::map<std::string, std::size_t> columns;
    // Row 0 maps column names to positions and later rows use that map, so the columns may stand
    // in any order: with the header Id,Level and the row 7,Sponge, Level is column 1 and Sponge is
    // kept.
    CSVReader::LoadFromString(text->Text(), [&](int row, std::vector<std::string>& cells) {
        if (row == 0) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (!cells[i].empty() && !columns.emplace(cells[i], i).second)
                    warn("names the column \"" + cells[i] + "\" twice; the first one counts");
            }
            return;
        }
        const bool blank = std::all_of(cells.begin(), cells.end(),
                                       [](const std::string& cell) { return cell.empty(); });
        if (blank)
            return;  // an empty line
        const auto column = columns.find(LEVEL_COLUMN);
        if (column == columns.end())
            return warn("has no \"Level\" column");
        if (column->second >= cells.size() || cells[column->second].empty())
            return warn("has a row without a level name (row " + std::to_string(row) + ")");
        names.push_back(cells[column->second]);
    });
    if (names.empty())
        warn("lists no levels");
    return names;
}

// Empties the very vector that LevelList returns by reference, so references handed out earlier
// see the change.
void AssetManager::ResetLevelList() {
    LevelListState& state = Levels();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.names.clear();
}

std::shared_ptr<Engine::Template> AssetManager::GetLevel() {
    const std::vector<std::string>& list = LevelList();
    if (list.empty()) {
        Engine::Log::Warning("AssetManager: the level list is empty");
        return nullptr;
    }
    // Levels start at 1; anything below (a damaged record, no record) plays the first one.
    const int level = std::max(1, PlayerPort::Current().Level());
    const int n = static_cast<int>(list.size());
    // With 3 names, levels 1, 2, 3 and 4 give indices 0, 1, 2 and 0. A level of 0 would give -1,
    // hence the clamp above.
    const int index = (level - 1) % n;
    return Engine::Resources::Load<Engine::Template>(LEVEL_FOLDER +
                                                     list[static_cast<std::size_t>(index)]);
}

Engine::SceneObject* AssetManager::GetSprinklesPreviewPreset(int preset) {
    // The flag rather than the array's size marks the load as done, so an empty result is not
    // looked up again.
    if (!presetsLoaded) {
        sprinklesPreviewPresetArray =
            Engine::Resources::LoadAll<Engine::Template>(SPRINKLES_PREVIEW_PRESETS);
        presetsLoaded = true;
    }
    if (preset < 0 || preset >= static_cast<int>(sprinklesPreviewPresetArray.size()))
        return nullptr;
    return Engine::Instantiate(sprinklesPreviewPresetArray[static_cast<std::size_t>(preset)]);
}

const std::vector<std::string>& AssetManager::Boxes() {
    if (boxesRead)
        return boxNames;
    // Set before reading, so a missing or empty list is also tried only once and stays empty.
    boxesRead = true;
    if (!boxData)
        boxData = Engine::Resources::Load<Engine::TextAsset>(BoxData::RESOURCE);
    if (boxData)
        boxNames = BoxData::Parse(boxData->Text(), BoxData::RESOURCE).boxes;
    return boxNames;
}

void AssetManager::Reflect(Engine::Reflector& r) {
    r.Field("guideline", guideline);
    r.Field("strokeDisplay", strokeDisplay);
    r.Field("cakeMaterial", cakeMaterial);
    r.Field("diskMaterial", diskMaterial);
    r.Field("boxMaterial", boxMaterial);
    r.Field("cakeRenderer", cakeRenderer);
    r.Field("boxData", boxData);
}

}  // namespace Tavi
