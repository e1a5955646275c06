/*
 * Turns a sprite into one DrawItem per CollectDraws call, with a cached quad, the sprite's texture
 * as an override and the object's matrix, and adds nothing when there is no sprite.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"

namespace Engine {

SpriteRenderer::SpriteRenderer() {
    SetShadowCasting(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

SpriteRenderer::~SpriteRenderer() = default;

Engine::Bounds SpriteRenderer::Bounds() const {
    if (!sprite_)
        return {GetTransform().Position(), Vector3(0)};
    const Engine::Bounds local = sprite_->Bounds();
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    // All four corners are needed once the object is rotated: a centred unit square turned 45
    // degrees about Z has two opposite corners at x 0, which alone would give a box of no width.
    Engine::Bounds world{MultiplyPoint(m, local.Min()), Vector3(0)};
    world.Encapsulate(MultiplyPoint(m, local.Max()));
    world.Encapsulate(MultiplyPoint(m, {local.Min().x, local.Max().y, 0}));
    world.Encapsulate(MultiplyPoint(m, {local.Max().x, local.Min().y, 0}));
    return world;
}

void SpriteRenderer::CollectDraws(const Camera&, std::vector<DrawItem>& out) {
    if (!sprite_)
        return;
    DrawItem item;
    item.mesh = &quad_.Update(sprite_, color_, flipX_, flipY_);
    item.material = DrawMaterial();
    // Overrides come first in the lookup order, so the sprite's texture wins over a _MainTex in
    // the material. The item points at overrides_, so this renderer must outlive its use.
    overrides_.SetTexture("_MainTex", sprite_->Texture());
    item.overrides = &overrides_;
    item.model = GetTransform().LocalToWorldMatrix();
    item.sortingOrder = SortingOrder();
    item.maskInteraction = maskInteraction_;
    item.renderer = this;
    out.push_back(item);
}

void SpriteRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("sprite", sprite_);
    r.Field("color", color_);
    r.Field("flipX", flipX_);
    r.Field("flipY", flipY_);
    r.Field("maskInteraction", maskInteraction_);
}

std::shared_ptr<Engine::Material> SpriteRenderer::DefaultMaterial() const {
    // Made on the first call and then shared, so a change to it shows wherever it is used.
    static const auto fallback = std::make_shared<Engine::Material>(Shader::Find("Sprite"));
    return fallback;
}

}  // namespace Engine
