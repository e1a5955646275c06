/*
 * Supplies the depth variant of the shadow caster: its texture slot, the texture's format and the
 * two globals that the depth receiver reads.
 */
#include "game/render/ShadowCaster.h"

#include "engine/core/Reflector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace Tavi {
using namespace Engine;

// Returned by reference so that UpdateResources can fill the slot; the static then keeps the
// texture alive after its casters are gone.
std::shared_ptr<RenderTexture>& ShadowCaster::depthTarget() {
    static std::shared_ptr<RenderTexture> texture;
    return texture;
}

void ShadowCaster::Reflect(Reflector& r) {
    ShadowCasterBase::Reflect(r);
    r.Field("shadowBias", shadowBias);
}

std::shared_ptr<RenderTexture> ShadowCaster::CreateTexture() const {
    auto texture = std::make_shared<RenderTexture>(TEXTURE_WIDTH, TEXTURE_HEIGHT, 16,
                                                   RenderTextureFormat::Depth);
    texture->SetWrapMode(TextureWrap::Clamp);
    // Receivers compare raw depths; blending neighbours would invent a depth between two surfaces.
    texture->SetFilterMode(TextureFilter::Point);
    return texture;
}

void ShadowCaster::PublishValues() const {
    Shader::SetGlobalFloat("_ShadowBias", shadowBias);
    // Strength counts half: the default 0.5 gives 1 - 0.25 = 0.75 of the light in full shadow.
    Shader::SetGlobalFloat("_OneMinusShadowStrength", 1.0f - shadowStrength * 0.5f);
}

}  // namespace Tavi
