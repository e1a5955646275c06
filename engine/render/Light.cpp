/*
 * Keeps a light listed in its world's RenderScene while it is enabled. OnEnable finds the scene
 * and adds the light; OnDisable or the destructor removes it, and scene_ is null when there is
 * nothing to remove.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace Engine {

Light::~Light() {
    if (scene_)
        scene_->Remove(scene_->lights, this);
}

Vector3 Light::DirectionToLight() const {
    return -GetTransform().Forward();
}

void Light::Reflect(Reflector& r) {
    r.Field("color", color_);
    r.Field("intensity", intensity_);
    r.Field("shadows", shadows_);
    r.Field("cullingMask", cullingMask_);
}

void Light::OnEnable() {
    scene_ = &RenderScene::Of(GetSceneObject().GetWorld());
    scene_->Add(scene_->lights, this);
}

void Light::OnDisable() {
    if (scene_)
        scene_->Remove(scene_->lights, this);
    scene_ = nullptr;
}

}  // namespace Engine
