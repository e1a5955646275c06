/*
 * Builds piping objects from templates and gives back null when something needed is absent. Guide
 * lines and stroke displays are made anew on each call, whereas the brush-texture rig is made once
 * and then found again through state stored in the current world.
 */
#include "game/tools/piping/PipingAssets.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/framework/AssetManager.h"
#include "game/render/Guideline.h"
#include "game/tools/piping/BrushTexture.h"
#include "game/tools/piping/StrokeDisplay.h"

namespace Tavi {

namespace {
/// The rig lives in the world that made it.
struct BrushTextureState {
    Engine::Ref<Tavi::BrushTexture> rig;
};
}  // namespace

Guideline* PipingAssets::NewGuideline(Engine::Transform& parent, const Polyline& poly,
                                      float surfaceRadius) {
    return Guideline::New(parent, poly, surfaceRadius);
}

StrokeDisplay* PipingAssets::NewStrokeDisplay(Engine::Transform& parent) {
    AssetManager* assets = AssetManager::Instance();
    return assets ? Engine::Instantiate<StrokeDisplay>(assets->strokeDisplay, &parent) : nullptr;
}

Tavi::BrushTexture* PipingAssets::BrushTexture() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    // The ref is held per world, so one world does not receive another's rig.
    BrushTextureState& state = world->StateOf<BrushTextureState>();
    if (state.rig)
        return state.rig.Get();
    auto source = Engine::Resources::Load<Engine::Template>(AssetManager::BRUSH_TEXTURE);
    auto* rig = Engine::Instantiate<Tavi::BrushTexture>(source);
    if (!rig)
        return nullptr;
    Engine::SceneObject& object = rig->GetSceneObject();
    object.SetActive(false);
    object.GetTransform().SetLocalPosition({0, AssetManager::BRUSH_TEXTURE_HEIGHT, 0});
    Engine::KeepAlive(object);
    // Stored only after the rig was made: a failed load leaves the ref empty, and the next call
    // tries again.
    state.rig = rig;
    return rig;
}

}  // namespace Tavi
