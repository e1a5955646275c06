#pragma once
// Bakes the colours of a cream piece into a small striped texture: a camera looks at colour
// bands (sprites) and renders them once into a new render texture. Sprite j takes colour j,
// the sprites left over take the first colour, so one colour fills the whole texture and two
// colours give the authored band layout. The object stays inactive between bakes.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class RenderTexture;
class SpriteRenderer;
}  // namespace Engine

namespace Tavi {

class BrushTexture : public Engine::Behaviour {
public:
    static constexpr const char* RESOURCE_PATH = "BrushTexture";
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 32;

    // Authored.
    Engine::Ref<Engine::Camera> camera;
    /// The colour bands, in colour order.
    std::vector<Engine::Ref<Engine::SpriteRenderer>> sprites;

    /// A new texture with `colors` baked in; it repeats along u. Colours beyond the number of
    /// sprites are left out with a warning; no colours bake white.
    std::shared_ptr<Engine::RenderTexture> Bake(const std::vector<Engine::Color>& colors);

    void Awake() override;
    void Reflect(Engine::Reflector& r) override;
};

}  // namespace Tavi
