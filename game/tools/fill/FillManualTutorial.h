#pragma once
// The one-time overlay that shows a new player how to paint: the fill step starts it on its
// first play and closes it once the player has drawn a little.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Tavi {

class FillManualTutorial : public Engine::Behaviour {
public:
    /// The live overlay of the gameplay scene, or null.
    static FillManualTutorial* Instance();

    // Authored.
    Engine::Ref<Engine::SceneObject> fillTutorial;

    void StartTutorial();
    void EndTutorial();

    void Reflect(Engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Tavi
