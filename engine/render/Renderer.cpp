/*
 * Registers a renderer with its world's RenderScene while it is enabled, and manages its material.
 * Drawing uses the material as it is, shared or not; asking for Material() first makes a private
 * copy of a shared one.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"

namespace Engine {

// Covers destruction while still enabled; after OnDisable scene_ is null and nothing is left to
// remove.
Renderer::~Renderer() {
    if (scene_)
        scene_->Remove(scene_->renderers, this);
}

std::shared_ptr<Engine::Material> Renderer::Material() {
    if (!material_)
        material_ = DefaultMaterial();
    if (material_ && !ownsMaterial_) {
        // Edits to the copy do not reach other renderers using the shared material.
        material_ = std::make_shared<Engine::Material>(*material_);
        ownsMaterial_ = true;
    }
    return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Engine::Material> material) {
    material_ = std::move(material);
    // Marked as owned, so Material() later returns this very object, not a copy.
    ownsMaterial_ = true;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Engine::Material* Renderer::DrawMaterial() {
    if (!material_)
        material_ = DefaultMaterial();
    return material_.get();
}

void Renderer::Reflect(Reflector& r) {
    r.Field("material", material_);
    r.Field("sortingOrder", sortingOrder_);
    r.Field("shadowCastingMode", shadowCasting_);
    r.Field("receiveShadows", receiveShadows_);
}

void Renderer::OnEnable() {
    scene_ = &RenderScene::Of(GetSceneObject().GetWorld());
    scene_->Add(scene_->renderers, this);
}

void Renderer::OnDisable() {
    if (scene_)
        scene_->Remove(scene_->renderers, this);
    scene_ = nullptr;
}

}  // namespace Engine
