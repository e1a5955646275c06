/*
 * Turns live object trees into JSON in the template format. One writer serves a whole dump: it is
 * given the roots first and writes them only then, so ids hold across the trees. The text forms
 * fill a document through the JSON forms and print it. The registered provider asks for the
 * running world at each call.
 */
#include "engine/serialize/SceneDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/serialize/JsonText.h"
#include "engine/serialize/TreeWriter.h"

namespace Engine {

using Json = nlohmann::ordered_json;

namespace {

Json WriteRoots(TreeWriter& writer, const EngineScene& scene) {
    Json roots = Json::array();
    for (Transform* root : scene.roots) {
        // The null is a slot that the writer fills in place through back().
        roots.push_back(nullptr);
        writer.Write(root->GetSceneObject(), roots.back());
    }
    return roots;
}

}  // namespace

void DumpObjectTree(SceneObject& root, Json& out) {
    TreeWriter writer(TreeWriter::Links::Dump);
    writer.Add(root);
    writer.Write(root, out);
}

void DumpWorld(World& world, Json& out) {
    TreeWriter writer(TreeWriter::Links::Dump);
    const std::vector<EngineScene*> scenes = world.LoadedScenes();
    // Both Add loops must end before the first WriteRoots, or a reference to a root in a later
    // scene or among the kept-alive ones would meet an object the writer has not been given yet.
    for (const EngineScene* scene : scenes) {
        for (Transform* root : scene->roots)
            writer.Add(root->GetSceneObject());
    }
    for (Transform* root : world.KeepAliveScene().roots)
        writer.Add(root->GetSceneObject());

    out = Json::object();
    Json& list = out["scenes"];
    list = Json::array();
    for (const EngineScene* scene : scenes) {
        Json entry = Json::object();
        entry["name"] = scene->name;
        entry["roots"] = WriteRoots(writer, *scene);
        list.push_back(std::move(entry));
    }
    // An ordered_json object keeps its members in a vector, so adding this key can move them; the
    // reference list must not be used from here on.
    out["keepAlive"] = WriteRoots(writer, world.KeepAliveScene());
}

std::string DumpObjectTree(SceneObject& root) {
    Json out;
    DumpObjectTree(root, out);
    return JsonText::Dump(out);
}

std::string DumpWorld(World& world) {
    Json out;
    DumpWorld(world, out);
    return JsonText::Dump(out);
}

int RegisterSceneDump() {
    // Whichever world runs when the dump is taken, so no world outlives its provider.
    return StateDump::Register("scenes", [] {
        Json out;
        if (World* world = World::CurrentOrNull())
            DumpWorld(*world, out);
        // Without a running world the section is a JSON null.
        return out;
    });
}

}  // namespace Engine
