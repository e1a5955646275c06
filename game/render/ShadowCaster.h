#pragma once
// Light-view shadow map of real depth: the shadow camera renders a 16-bit depth texture;
// receivers compare against it with "_ShadowBias" and darken to "_OneMinusShadowStrength".

#include "game/render/ShadowCasterBase.h"

namespace Tavi {

class ShadowCaster : public ShadowCasterBase {
public:
    void Reflect(Engine::Reflector& r) override;

    /// The depth texture every ShadowCaster renders into.
    static std::shared_ptr<Engine::RenderTexture>& depthTarget();

    float shadowBias = 0.005f;

protected:
    std::shared_ptr<Engine::RenderTexture>& SharedTexture() const override { return depthTarget(); }
    std::shared_ptr<Engine::RenderTexture> CreateTexture() const override;
    void PublishValues() const override;
};

}  // namespace Tavi
