#pragma once
// The off-screen painter of the fill step. A camera that keeps its content renders a small 2D
// rig into a square texture: a brush sprite, a sprite mask in the shape to fill, a white
// sheet that clears the texture and a preview sprite in the correct colour. Every frame the
// brush is shown leaves a masked stamp of its colour on what was painted before. The same
// texture is the main texture of the fill relief, and it is read back to score the fill.
//
// One rig unit spans the whole work area of CAKE_SIZE world units: a work-plane point (x, y)
// is drawn at (x, y) / CAKE_SIZE of the rig.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class RenderTexture;
class SceneObject;
class Sprite;
class SpriteMask;
class SpriteRenderer;
}  // namespace Engine

namespace Tavi {

class RenderCamera : public Engine::Behaviour {
public:
    static constexpr int TEXTURE_SIZE = 1024;
    static constexpr float CAKE_SIZE = 3.735f;
    /// Local z of the brush in the rig, in front of the mask and the sheet.
    static constexpr float BRUSH_Z = 5;
    /// The brush sprite's scale per unit of fill radius.
    static constexpr float BRUSH_SCALE_PER_RADIUS = 4.5f / CAKE_SIZE;
    /// The brush-texture layer the camera sees in play, and the preview layer.
    static constexpr std::uint32_t BRUSH_TEXTURE_MASK = 1u << 13;
    static constexpr std::uint32_t PREVIEW_MASK = 1u << 14;

    // Authored.
    Engine::Ref<Engine::SpriteRenderer> brushSprite;
    Engine::Ref<Engine::SpriteMask> spriteMask;
    Engine::Ref<Engine::Camera> renderCamera;
    /// Authored slot; nothing reads or writes it.
    std::shared_ptr<Engine::RenderTexture> CopyRenderTexture;
    Engine::Ref<Engine::SpriteRenderer> previewfillColor;
    Engine::Ref<Engine::SceneObject> fillWhite;

    Engine::Camera* Camera() const { return renderCamera.Get(); }
    bool BrushActive() const;
    /// The camera's target; null before the first FillWhite.
    std::shared_ptr<Engine::RenderTexture> RenderTexture() const;
    void SetRenderTexture(std::shared_ptr<Engine::RenderTexture> texture);

    void InitRenderTexture() { FillWhite(); }
    /// A new TEXTURE_SIZE square target, cleared to opaque white by rendering the sheet once.
    void FillWhite();
    /// Brush scale from the fill radius of the brush settings.
    void SetBrushSize();
    void SetColor(const Engine::Color& color);
    void SetMask(std::shared_ptr<Engine::Sprite> sprite);
    /// `layer` is a layer bit mask; the sprite mask moves to its lowest layer.
    void SetCullingMask(std::uint32_t layer);
    void ActiveBrush(bool active);
    /// The mask covers orders order..order+1; brush and preview draw at order+1.
    void SetOrder(int order);
    /// Places the brush over `hitPos`, a work-plane point in world units.
    void Draw(const Engine::Vector2& hitPos);

    void Reflect(Engine::Reflector& r) override;

protected:
    void Start() override;
};

}  // namespace Tavi
