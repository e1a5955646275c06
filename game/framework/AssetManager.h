#pragma once
// The one place where the game turns names into content: the level list and the template of
// the current level, the shared cake materials and renderer template, the cake-box names, the
// guide-line and stroke-display templates and the sprinkle preview presets. Everything is
// loaded by resource path. The piping tool builds its pieces from these templates itself
// (PipingAssets), since the framework knows no tool.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/Singleton.h"

namespace Engine {
class Material;
class SceneObject;
class Template;
class TextAsset;
}  // namespace Engine

namespace Tavi {

class AssetManager : public Singleton<AssetManager> {
public:
    static constexpr const char* LEVEL_LIST = "LevelList";
    static constexpr const char* NEW_LEVEL_LIST = "NewLevelList";
    static constexpr const char* LEVEL_FOLDER = "Levels/";
    static constexpr const char* LEVEL_COLUMN = "Level";
    static constexpr const char* BRUSH_TEXTURE = "BrushTexture";
    static constexpr const char* SPRINKLES_PREVIEW_PRESETS = "SprinklesPreviewPreset";
    /// Far from every camera.
    static constexpr float BRUSH_TEXTURE_HEIGHT = 1000;
    // Where the shared content is when the boot scene does not name it.
    static constexpr const char* DEFAULT_GUIDELINE = "Piping/Guideline";
    static constexpr const char* DEFAULT_STROKE_DISPLAY = "Piping/StrokeDisplay";
    static constexpr const char* DEFAULT_CAKE_MATERIAL = "Materials/Cake";
    static constexpr const char* DEFAULT_DISK_MATERIAL = "Materials/Disk";
    static constexpr const char* DEFAULT_CAKE_RENDERER = "Cake/CakeRenderer";
    static constexpr const char* DEFAULT_BOX_MATERIAL = "Materials/Box";

    // Authored.
    std::shared_ptr<Engine::Template> guideline;
    std::shared_ptr<Engine::Template> strokeDisplay;
    std::shared_ptr<Engine::Material> cakeMaterial;
    std::shared_ptr<Engine::Material> diskMaterial;
    std::shared_ptr<Engine::Material> boxMaterial;
    std::shared_ptr<Engine::Template> cakeRenderer;
    /// The cake-box list; the "BoxData" resource when the boot scene names none.
    std::shared_ptr<Engine::TextAsset> boxData;

    /// The level names in play order, loaded on first use.
    static const std::vector<std::string>& LevelList();
    /// Loads the level list once: the new list when the configuration asks for it.
    static void LoadCsv();
    /// The "Level" column of one level list file below its header row.
    static std::vector<std::string> LoadCsv(const std::string& csvFile);
    /// Forgets the loaded list (tests, a changed assets folder).
    static void ResetLevelList();

    /// The template of the profile's level; levels repeat once the list runs out.
    std::shared_ptr<Engine::Template> GetLevel();
    /// A new unparented copy of preset number `preset`, or null.
    Engine::SceneObject* GetSprinklesPreviewPreset(int preset);

    const std::shared_ptr<Engine::Material>& CakeMaterial() const { return cakeMaterial; }
    const std::shared_ptr<Engine::Material>& DiskMaterial() const { return diskMaterial; }
    const std::shared_ptr<Engine::Material>& BoxMaterial() const { return boxMaterial; }
    const std::shared_ptr<Engine::Template>& CakeRenderer() const { return cakeRenderer; }
    /// The cake-box names, in the order boxes are handed out; read once.
    const std::vector<std::string>& Boxes();

    void Reflect(Engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    std::vector<std::shared_ptr<Engine::Template>> sprinklesPreviewPresetArray;
    bool presetsLoaded = false;
    std::vector<std::string> boxNames;
    bool boxesRead = false;
};

}  // namespace Tavi
