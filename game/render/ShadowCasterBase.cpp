/*
 * Ties a shadow camera to the shared texture and the shader globals. Enabling prepares the camera
 * and hooks its post-render callback; each render then publishes matrix, texture and the
 * subclass's values, so receivers drawn later read a matching set. Casters write the same global
 * names, so the last one rendered wins.
 */
#include "game/render/ShadowCasterBase.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace Tavi {
using namespace Engine;

const Matrix4x4& ShadowCasterBase::Bias() {
    // GLM is column-major: each line below is a column of the matrix.
    static const Matrix4x4 bias(0.5f, 0, 0, 0,  //
                                0, 0.5f, 0, 0,  //
                                0, 0, 0.5f, 0,  //
                                0.5f, 0.5f, 0.5f, 1);
    return bias;
}

void ShadowCasterBase::OnEnable() {
    UpdateResources();
    if (cam) {
        // Remembered apart from cam, so OnDisable unhooks the camera that was really hooked even
        // if cam has changed since.
        callbackCamera_ = cam;
        callbackId_ = cam->AddPostRenderCallback([this](Camera& c) { OnCameraRendered(c); });
    }
}

void ShadowCasterBase::OnDisable() {
    if (callbackCamera_)
        callbackCamera_->RemovePostRenderCallback(callbackId_);
    callbackCamera_.Reset();
    callbackId_ = 0;
}

void ShadowCasterBase::Reflect(Reflector& r) {
    r.Field("shadowStrength", shadowStrength);
    r.Field("shader", shader);
}

void ShadowCasterBase::UpdateResources() {
    if (!cam) {
        cam = GetComponent<Camera>();
        if (!cam) {
            Log::Warning(std::string(TypeName()) + ": no camera on " + GetSceneObject().Name());
            return;
        }
        cam->SetReplacementShader(shader, "");
    }
    // A reference to the static slot: the first caster creates the texture for all of its kind,
    // and later ones reuse it.
    std::shared_ptr<RenderTexture>& shared = SharedTexture();
    if (!shared || shared->Width() != TEXTURE_WIDTH)
        shared = CreateTexture();
    if (cam->TargetTexture() != shared)
        cam->SetTargetTexture(shared);
}

void ShadowCasterBase::OnCameraRendered(Camera& camera) {
    if (!IsActiveAndEnabled())
        return;
    // Applied right to left: world, camera, clip, then texture space. Bias adds 0.5 * w, so after
    // the receiver divides by w, -1 becomes 0 and 1 becomes 1.
    Shader::SetGlobalMatrix("_ShadowMatrix",
                            Bias() * camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    Shader::SetGlobalTexture("_ShadowTex", SharedTexture());
    PublishValues();
}

}  // namespace Tavi
