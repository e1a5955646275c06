#pragma once
// The hint shown while the cake box's lid waits for its decoration; the first touch hides it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Tavi {

class BoxCakeToolTip : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::SceneObject> toolTip;
    Engine::Ref<Engine::Text> textTooltip;

    void Show();
    /// The label's endless breathing.
    void PutAnimToText();
    void Hide();
    bool Shown() const;

    void Reflect(Engine::Reflector& r) override;

private:
    Engine::Sequence textPulse;
};

}  // namespace Tavi
