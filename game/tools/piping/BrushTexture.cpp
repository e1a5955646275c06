/*
 * Renders coloured sprites through a camera into a new texture. Awake switches the object off, and
 * Bake switches it on just long enough for one render, so the bands stay out of the scene's other
 * views.
 */
#include "game/tools/piping/BrushTexture.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"

namespace Tavi {

void BrushTexture::Awake() {
    GetSceneObject().SetActive(false);
}

std::shared_ptr<Engine::RenderTexture> BrushTexture::Bake(
    const std::vector<Engine::Color>& colors) {
    auto texture = std::make_shared<Engine::RenderTexture>(WIDTH, HEIGHT, 0);
    texture->SetWrapMode(Engine::TextureWrap::Repeat);
    texture->SetFilterMode(Engine::TextureFilter::Bilinear);
    texture->SetAnisoLevel(0);
    // The caller still gets a texture object here, but nothing has been rendered into it.
    if (!camera) {
        Engine::Log::Warning("BrushTexture: no camera to bake with");
        return texture;
    }
    if (colors.size() > sprites.size()) {
        Engine::Log::Warning("BrushTexture: " + std::to_string(colors.size()) + " colours for " +
                             std::to_string(sprites.size()) +
                             " bands; the extra colours are left out");
    }
    const Engine::Color first = colors.empty() ? Engine::Color::White() : colors.front();
    camera->SetTargetTexture(texture);
    GetSceneObject().SetActive(true);
    for (std::size_t j = 0; j < sprites.size(); ++j) {
        // With four sprites and colours A and B, the bands become A, B, A, A.
        if (sprites[j])
            sprites[j]->SetColor(j < colors.size() ? colors[j] : first);
    }
    camera->Render();
    GetSceneObject().SetActive(false);
    // Detaches the camera, so a later render cannot draw over the finished texture.
    camera->SetTargetTexture(nullptr);
    return texture;
}

void BrushTexture::Reflect(Engine::Reflector& r) {
    r.Field("camera", camera);
    r.Field("sprites", sprites);
}

}  // namespace Tavi
