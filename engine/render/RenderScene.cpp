/*
 * Gets a world's RenderScene from the state the world keeps.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/World.h"

namespace Engine {

RenderScene& RenderScene::Of(World& world) {
    return world.StateOf<RenderScene>();
}

}  // namespace Engine
