/*
 * Sets up and steers the brush, mask and camera that paint the fill texture. FillWhite has to run
 * first to give the camera a target; after that the setters choose colour, shape, layer and order,
 * and Draw moves the brush. Nothing here paints directly except the one render in FillWhite: the
 * other methods change what the camera's next render will show. Each scene reference is checked,
 * so a rig with missing parts skips those steps.
 */
#include "game/render/RenderCamera.h"

#include <bit>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/decoration/BrushConfig.h"

namespace Tavi {

// A brush that is active itself but sits below an inactive parent counts as inactive.
bool RenderCamera::BrushActive() const {
    const Engine::SpriteRenderer* brush = brushSprite.Get();
    return brush && brush->GetSceneObject().ActiveInHierarchy();
}

std::shared_ptr<Engine::RenderTexture> RenderCamera::RenderTexture() const {
    const Engine::Camera* camera = renderCamera.Get();
    return camera ? camera->TargetTexture() : nullptr;
}

void RenderCamera::SetRenderTexture(std::shared_ptr<Engine::RenderTexture> texture) {
    if (Engine::Camera* camera = renderCamera.Get())
        camera->SetTargetTexture(std::move(texture));
}

void RenderCamera::FillWhite() {
    // Each call makes a new texture, so anything that took the old one from RenderTexture() must
    // fetch it again.
    auto texture = std::make_shared<Engine::RenderTexture>(TEXTURE_SIZE, TEXTURE_SIZE, 0,
                                                           Engine::RenderTextureFormat::ARGB32);
    texture->SetWrapMode(Engine::TextureWrap::Repeat);
    texture->SetFilterMode(Engine::TextureFilter::Bilinear);
    texture->SetAnisoLevel(0);
    // The target must be in place before the render below, or the white would not land in the new
    // texture.
    SetRenderTexture(texture);
    Engine::SceneObject* sheet = fillWhite.Get();
    if (sheet) {
        sheet->SetActive(true);
        if (auto* sprite = sheet->GetComponent<Engine::SpriteRenderer>())
            sprite->SetColor(Engine::Color::White());
    }
    if (Engine::Camera* camera = renderCamera.Get())
        camera->Render();
    // The sheet is shown for that single render only; left active, it would keep covering the
    // painted strokes.
    if (sheet)
        sheet->SetActive(false);
}

void RenderCamera::SetBrushSize() {
    // The size is read from the settings at this moment, so a later change of FillRadius needs
    // another call. A radius of 0.1 gives a scale of about 0.12.
    const float s = BrushConfig::Instance().FillRadius * BRUSH_SCALE_PER_RADIUS;
    if (Engine::SpriteRenderer* brush = brushSprite.Get())
        brush->GetTransform().SetLocalScale({s, s, s});
}

void RenderCamera::SetColor(const Engine::Color& color) {
    if (Engine::SpriteRenderer* brush = brushSprite.Get())
        brush->SetColor(color);
}

void RenderCamera::SetMask(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::SpriteMask* mask = spriteMask.Get())
        mask->SetSprite(std::move(sprite));
}

void RenderCamera::SetCullingMask(std::uint32_t layer) {
    if (Engine::Camera* camera = renderCamera.Get())
        camera->SetCullingMask(layer);
    // The camera sees masks by their layer too: the mask follows, so it clips in either mode.
    Engine::SpriteMask* mask = spriteMask.Get();
    // Bit 13 set gives layer 13. A zero mask is left out because countr_zero would return 32,
    // which is no layer index.
    if (mask && layer != 0)
        mask->GetSceneObject().SetLayer(std::countr_zero(layer));
}

// Hiding the brush stops further stamps; what is already in the texture stays.
void RenderCamera::ActiveBrush(bool active) {
    if (Engine::SpriteRenderer* brush = brushSprite.Get())
        brush->GetSceneObject().SetActive(active);
}

void RenderCamera::SetOrder(int order) {
    if (Engine::SpriteMask* mask = spriteMask.Get()) {
        // With order 3 the mask runs from 3 to 4, and brush and preview are drawn at 4, inside its
        // range.
        mask->SetBackSortingOrder(order);
        mask->SetFrontSortingOrder(order + 1);
    }
    if (Engine::SpriteRenderer* brush = brushSprite.Get())
        brush->SetSortingOrder(order + 1);
    if (Engine::SpriteRenderer* preview = previewfillColor.Get())
        preview->SetSortingOrder(order + 1);
}

// Only moves the brush; the stamp appears when the camera next renders with the brush active. A
// point at x = 1.8675, half of CAKE_SIZE, lands at 0.5 in the rig.
void RenderCamera::Draw(const Engine::Vector2& hitPos) {
    if (Engine::SpriteRenderer* brush = brushSprite.Get())
        brush->GetTransform().SetLocalPosition(
            {hitPos.x / CAKE_SIZE, hitPos.y / CAKE_SIZE, BRUSH_Z});
}

void RenderCamera::Start() {
    SetBrushSize();
}

void RenderCamera::Reflect(Engine::Reflector& r) {
    r.Field("brushSprite", brushSprite);
    r.Field("spriteMask", spriteMask);
    r.Field("renderCamera", renderCamera);
    r.Field("CopyRenderTexture", CopyRenderTexture);
    r.Field("previewfillColor", previewfillColor);
    r.Field("fillWhite", fillWhite);
}

}  // namespace Tavi
