#pragma once
// Object trees as JSON for debugging and --dump-state. A dumped tree uses the template format,
// so it loads back as a template; references leaving the dump name the live object.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class SceneObject;
class World;

void DumpObjectTree(SceneObject& root, nlohmann::ordered_json& out);
/// {"scenes": [{"name": "Home", "roots": [...]}, ...], "keepAlive": [...]}; ids are shared
/// by the whole dump, so references between scenes are kept.
void DumpWorld(World& world, nlohmann::ordered_json& out);

/// The same as indented JSON text.
std::string DumpObjectTree(SceneObject& root);
std::string DumpWorld(World& world);

/// Adds the current world's scenes to the --dump-state document as its "scenes" section;
/// the id is StateDump::Remove's.
int RegisterSceneDump();

}  // namespace Engine
