#pragma once
// Engine scenes from JSON files: World::LoadSceneAsync("Home") builds
// <assets>/Scenes/Home.json, a record {"roots": [objects in the template format]}.

#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace Engine {

/// Scenes of `world` from <assets>/<folder>/<name>.json.
SceneSource SceneFilesSource(World& world, std::string folder = "Scenes");
/// Makes the world load its engine scenes from those files.
void InstallSceneFiles(World& world, std::string folder = "Scenes");

/// Builds the roots a scene file's text describes into the world's active scene; false,
/// after a warning naming `source`, when the text is no scene at all.
bool BuildScene(std::string_view text, const std::string& source, World& world);

}  // namespace Engine
