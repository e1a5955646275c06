/*
 * Lists the mask in its world's RenderScene while enabled, supplies the quad, texture and cutoff
 * to draw it with, and tests which sorting orders it covers.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Sprite.h"

namespace Engine {

SpriteMask::SpriteMask() = default;

SpriteMask::~SpriteMask() {
    if (scene_)
        scene_->Remove(scene_->masks, this);
}

// Setting either order also turns the custom range on; SetCustomRangeActive(false) is needed
// afterwards to affect every sprite again.
void SpriteMask::SetFrontSortingOrder(int order) {
    frontSortingOrder_ = order;
    customRange_ = true;
}

void SpriteMask::SetBackSortingOrder(int order) {
    backSortingOrder_ = order;
    customRange_ = true;
}

bool SpriteMask::Affects(int sortingOrder) const {
    // The back order is excluded and the front included: with back 0 and front 5, order 0 is left
    // alone and 5 is masked.
    return !customRange_ ||
           (sortingOrder > backSortingOrder_ && sortingOrder <= frontSortingOrder_);
}

Mesh* SpriteMask::MaskMesh() {
    if (!sprite_)
        return nullptr;
    return &quad_.Update(sprite_, Color::White(), false, false);
}

const ShaderProperties& SpriteMask::MaskProperties() {
    properties_.SetTexture("_MainTex", sprite_ ? sprite_->Texture() : nullptr);
    properties_.SetFloat("_Cutoff", alphaCutoff_);
    return properties_;
}

void SpriteMask::Reflect(Reflector& r) {
    r.Field("sprite", sprite_);
    r.Field("alphaCutoff", alphaCutoff_);
    r.Field("isCustomRangeActive", customRange_);
    r.Field("frontSortingOrder", frontSortingOrder_);
    r.Field("backSortingOrder", backSortingOrder_);
}

void SpriteMask::OnEnable() {
    scene_ = &RenderScene::Of(GetSceneObject().GetWorld());
    scene_->Add(scene_->masks, this);
}

void SpriteMask::OnDisable() {
    if (scene_)
        scene_->Remove(scene_->masks, this);
    // Cleared so that the destructor does not remove the mask a second time.
    scene_ = nullptr;
}

}  // namespace Engine
