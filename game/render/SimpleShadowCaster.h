#pragma once
// Light-view shadow of plain colour: the shadow camera renders whatever the replacement
// shader writes into a colour texture; receivers darken by "_ShadowStrength".

#include "game/render/ShadowCasterBase.h"

namespace Tavi {

class SimpleShadowCaster : public ShadowCasterBase {
public:
    /// The colour texture every SimpleShadowCaster renders into.
    static std::shared_ptr<Engine::RenderTexture>& depthTarget();

protected:
    std::shared_ptr<Engine::RenderTexture>& SharedTexture() const override { return depthTarget(); }
    std::shared_ptr<Engine::RenderTexture> CreateTexture() const override;
    void PublishValues() const override;
};

}  // namespace Tavi
