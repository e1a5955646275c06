#pragma once
// The look of the pastry bag, loaded by name from "PastrySkins/". The bag tints the skin's
// renderers with its cream colour and asks the skin to idle while the bag waits.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Renderer;
}

namespace Tavi {

class PastrySkin : public Engine::Behaviour {
public:
    /// Seconds before the first idle shake and between the later ones.
    static constexpr float FIRST_IDLE_SHAKE = 2;
    static constexpr float IDLE_SHAKE_INTERVAL = 5;

    /// Authored: the renderers whose material colours follow the cream colour.
    std::vector<Engine::Ref<Engine::Renderer>> renderers;

    /// The bag is done and lets go of the skin.
    virtual void Fall() {}
    /// The bag is placed on a new path.
    virtual void Begin() {}
    virtual void Release() {}
    /// Shakes now and then until StopIdle.
    virtual void StartIdle();
    virtual void StopIdle();
    Engine::Tween Shake();

    const std::vector<Engine::Ref<Engine::Renderer>>& Renderers() const { return renderers; }
    bool Idling() const { return static_cast<bool>(idleAnim); }

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::Sequence idleAnim;
};

}  // namespace Tavi
