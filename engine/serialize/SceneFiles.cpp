/*
 * Connects a world's scene loading to JSON files below the assets folder. The source given to the
 * world has two callbacks: one tells whether a scene's file can be found, the other finds it,
 * reads it and builds its roots. Building first creates the objects of every root and then fills
 * their fields, inside one lifecycle batch.
 */
#include "engine/serialize/SceneFiles.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serialize/JsonText.h"
#include "engine/serialize/JsonValues.h"
#include "engine/serialize/LifecycleBatch.h"
#include "engine/serialize/LoadReport.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/TreeBuilder.h"

namespace Engine {

using Json = nlohmann::ordered_json;

namespace {

const std::vector<std::string> SCENE_EXTENSIONS = {"json"};

// Folder "Scenes" and name "Home" give "Scenes/Home"; an empty folder gives "Home", without a
// leading slash.
std::string ScenePath(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

bool BuildScene(std::string_view text, const std::string& source, World& world) {
    const std::optional<Json> document = JsonText::Parse(text, source);
    if (!document)
        return false;
    LoadReport report(source);
    const auto roots = document->is_object() ? document->find("roots") : document->end();
    // The tests run left to right, so roots is dereferenced only once it is known to point at a
    // member.
    if (!document->is_object() || roots == document->end() || !roots->is_array()) {
        report.Warn("a scene must be a record {\"roots\": [...]}, found " +
                    JsonValues::Describe(*document));
        return false;
    }
    for (const auto& [key, value] : document->items()) {
        if (key != "roots")
            report.Warn("unknown key '" + key + "'; ignored");
    }
    // Declared before the builder, the batch outlives it and spans both the building and the
    // filling of fields.
    LifecycleBatch batch(world);
    TreeBuilder builder(world, report, TreeBuilder::Links::File);
    // All roots come before FillFields, so a field in the first root can refer to an object in the
    // last. A root that is no record is skipped with a warning, and the scene still counts as
    // built.
    for (const Json& root : *roots)
        builder.Build(root, nullptr, {});
    builder.FillFields();
    return true;
}

SceneSource SceneFilesSource(World& world, std::string folder) {
    SceneSource source;
    source.exists = [folder](const std::string& name) {
        return Resources::FindFile(ScenePath(folder, name), SCENE_EXTENSIONS).has_value();
    };
    // The folder is copied but the world is held by reference, so the world must outlive this
    // callback.
    source.build = [folder, &world](const std::string& name, EngineScene&) {
        const std::optional<ResourceFile> file =
            Resources::FindFile(ScenePath(folder, name), SCENE_EXTENSIONS);
        if (!file) {
            Log::Warning("Scene '" + name + "' not found in the assets folder");
            return false;
        }
        const std::optional<std::string> text = file->ReadAll();
        if (!text) {
            Log::Warning(file->displayName + ": the file could not be read");
            return false;
        }
        // The world makes the scene active while it builds, so new roots land in it.
        return BuildScene(*text, file->displayName, world);
    };
    return source;
}

void InstallSceneFiles(World& world, std::string folder) {
    world.SetSceneSource(SceneFilesSource(world, std::move(folder)));
}

}  // namespace Engine
