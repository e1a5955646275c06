#pragma once
// Clips sprites whose mask interaction is set: their pixels show only where a mask's sprite
// is more opaque than the alpha cutoff. Without a custom range a mask affects every sprite;
// with one, sprites whose sorting order is above the back order and at most the front.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/SpriteQuad.h"

namespace Engine {

class Mesh;
class Sprite;
struct RenderScene;

class SpriteMask : public Behaviour {
public:
    SpriteMask();
    ~SpriteMask() override;

    const std::shared_ptr<Engine::Sprite>& Sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { sprite_ = std::move(sprite); }
    float AlphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }
    bool IsCustomRangeActive() const { return customRange_; }
    void SetCustomRangeActive(bool active) { customRange_ = active; }
    int FrontSortingOrder() const { return frontSortingOrder_; }
    void SetFrontSortingOrder(int order);
    int BackSortingOrder() const { return backSortingOrder_; }
    void SetBackSortingOrder(int order);

    bool Affects(int sortingOrder) const;
    /// The quad to write into the stencil; null without a sprite.
    Mesh* MaskMesh();
    const ShaderProperties& MaskProperties();

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Engine::Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    bool customRange_ = false;
    int frontSortingOrder_ = 0;
    int backSortingOrder_ = 0;
    SpriteQuad quad_;
    ShaderProperties properties_;
    RenderScene* scene_ = nullptr;
};

}  // namespace Engine
