/*
 * Reads and writes the ambient light in the RenderScene of World::Current(), so values follow the
 * current world.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace Engine {

Color RenderSettings::AmbientLight() {
    return RenderScene::Of(World::Current()).ambientLight;
}

void RenderSettings::SetAmbientLight(const Color& color) {
    RenderScene::Of(World::Current()).ambientLight = color;
}

}  // namespace Engine
