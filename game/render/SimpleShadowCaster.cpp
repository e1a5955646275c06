/*
 * Supplies the colour variant of the shadow caster, whose receiver reads the texture as a darkness
 * value and compares no depths.
 */
#include "game/render/SimpleShadowCaster.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace Tavi {
using namespace Engine;

std::shared_ptr<RenderTexture>& SimpleShadowCaster::depthTarget() {
    static std::shared_ptr<RenderTexture> texture;
    return texture;
}

std::shared_ptr<RenderTexture> SimpleShadowCaster::CreateTexture() const {
    auto texture = std::make_shared<RenderTexture>(TEXTURE_WIDTH, TEXTURE_HEIGHT, 0,
                                                   RenderTextureFormat::ARGB32);
    texture->SetWrapMode(TextureWrap::Clamp);
    // Blending texels is fine here, since it just softens the shadow's edge.
    texture->SetFilterMode(TextureFilter::Bilinear);
    return texture;
}

void SimpleShadowCaster::PublishValues() const {
    // The default 0.5 publishes 0.25, as dark as the depth variant's default.
    Shader::SetGlobalFloat("_ShadowStrength", shadowStrength * 0.5f);
}

}  // namespace Tavi
