/*
 * Renders the cake through two otherwise inactive cameras and copies each result into a plain
 * texture that outlives the render target. The three photograph methods set the framing or the
 * layers, hold a ShadowsOff for the length of the render and leave the rest to Render. The shadow
 * values are global shader state, so they have to be put back before anything else is drawn.
 * PhotographResult does not set the camera's size itself: it uses the one last set, which
 * PhotographDesign takes from the design's cake.
 */
#include "game/gameplay/TargetPhoto.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "game/framework/Layers.h"
#include "game/framework/TaviUtils.h"
#include "game/gameplay/Level.h"
#include "game/render/Cake.h"

namespace Tavi {

using namespace Engine;

namespace {

// The receiving shaders read these two; neutral values switch shadows off for one render.
class ShadowsOff {
public:
    // The current values are read in the initialisers, before the body overwrites them, so the
    // destructor can put back exactly what was there.
    ShadowsOff()
        : oneMinusStrength(Shader::GetGlobalFloat("_OneMinusShadowStrength")),
          strength(Shader::GetGlobalFloat("_ShadowStrength")) {
        Shader::SetGlobalFloat("_OneMinusShadowStrength", 1.0f);
        Shader::SetGlobalFloat("_ShadowStrength", 0.0f);
    }
    ~ShadowsOff() {
        Shader::SetGlobalFloat("_OneMinusShadowStrength", oneMinusStrength);
        Shader::SetGlobalFloat("_ShadowStrength", strength);
    }
    // A copy would restore the same saved values a second time, at the end of its own lifetime,
    // and could undo a later change.
    ShadowsOff(const ShadowsOff&) = delete;
    ShadowsOff& operator=(const ShadowsOff&) = delete;

private:
    float oneMinusStrength;
    float strength;
};

}  // namespace

TargetPhoto::TargetPhoto(Ref<Engine::Camera> previewCamera, Ref<Engine::Camera> resultCamera,
                         Ref<RawImage> previewImage)
    : previewCamera(std::move(previewCamera)),
      resultCamera(std::move(resultCamera)),
      previewImage(std::move(previewImage)) {}

// The camera is active only inside this call and is left inactive even if it was active before.
// The pixels are copied out, so the returned picture does not depend on the render target, which
// is local to the call.
std::shared_ptr<Texture2D> TargetPhoto::Render(Engine::Camera& camera, int size) {
    SceneObject& object = camera.GetSceneObject();
    object.SetActive(true);
    auto target = std::make_shared<RenderTexture>(size, size, 24);
    target->SetWrapMode(TextureWrap::Repeat);
    target->SetFilterMode(TextureFilter::Bilinear);
    camera.SetTargetTexture(target);
    camera.Render();
    // Detached so that the camera does not go on drawing into this picture's target.
    camera.SetTargetTexture(nullptr);
    auto picture = std::make_shared<Texture2D>(size, size, false);
    // Clamped: a card's edge must not pick up the picture's opposite edge.
    picture->SetWrapMode(TextureWrap::Clamp);
    picture->ReadPixels(*target, Rect{0, 0, static_cast<float>(size), static_cast<float>(size)});
    picture->Apply(false);
    object.SetActive(false);
    return picture;
}

void TargetPhoto::PhotographPreview(const Level& preview) const {
    // A level without a cake was refused before it was built.
    const Tavi::Cake* cake = preview.Cake();
    previewCamera->SetOrthographicSize(cake->PreviewCamSize());
    {
        // The inner scope ends right after the render, so shadows are back before the frame is
        // scaled.
        ShadowsOff shadowsOff;
        previewImage->SetTexture(Render(*previewCamera, PREVIEW_PICTURE_SIZE));
    }
    // The scale goes on the image's parent, so whatever else hangs under that frame scales with
    // it; an image without a parent is left as it is.
    if (Transform* frame = previewImage->GetTransform().Parent())
        frame->SetLocalScale(Vector3(cake->PreviewScale()));
}

std::shared_ptr<Texture2D> TargetPhoto::PhotographDesign(const Level& preview) const {
    // The result cards show the decoration: framed as close as the target card frames it.
    resultCamera->SetOrthographicSize(preview.Cake()->PreviewCamSize());
    ShadowsOff shadowsOff;
    return Render(*resultCamera, RESULT_PICTURE_SIZE);
}

std::shared_ptr<Texture2D> TargetPhoto::PhotographResult(Level& level) const {
    SceneObject& tree = level.GetSceneObject();
    // The whole tree has to change layer before the render, because this picture is taken on the
    // preview layer.
    TaviUtils::SetLayerRecursively(tree, Layers::SpinklesPreview);
    std::shared_ptr<Texture2D> picture;
    {
        ShadowsOff shadowsOff;
        picture = Render(*resultCamera, RESULT_PICTURE_SIZE);
    }
    // Every node ends on Background, whatever layer it had before the photograph.
    TaviUtils::SetLayerRecursively(tree, Layers::Background);
    return picture;
}

}  // namespace Tavi
