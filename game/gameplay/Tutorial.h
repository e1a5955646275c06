#pragma once
// A hint overlay that points at the correct option buttons on first play: copies of those
// buttons, one or two pointing hands and a gently pulsing text. Once the player dismisses
// it, its profile flag keeps it from showing again.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Tavi {

class Tutorial : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Text> textDetail;
    Engine::Ref<Engine::SceneObject> buttonDemo1;
    Engine::Ref<Engine::SceneObject> buttonDemo2;
    Engine::Ref<Engine::Image> hand1;
    Engine::Ref<Engine::Image> hand2;
    /// The hint's flag in the profile's dismissed hints; equals its place in the list.
    int indexTutorial = 0;

    /// Dismissed for good: shrunk to nothing and flagged in the profile.
    void Hide();
    /// The animation controller on the hint's own object, or null.
    Engine::Animator* ControlAnim() const;
    /// Plays the overlay's animation state `state` ("hide": it goes away without being
    /// dismissed).
    void PlayAnimation(const char* state);

    /// The demo button takes the look of `target` (an option slot).
    void SetSpriteButton1(Engine::SceneObject* target);
    void SetSpriteButton2(Engine::SceneObject* target);
    // World positions.
    void SetPosButton1(const Engine::Vector3& position);
    void SetPosButton2(const Engine::Vector3& position);
    void SetPosHand1(const Engine::Vector3& position);
    void SetPosHand2(const Engine::Vector3& position);
    void SetPosText(const Engine::Vector3& position);
    void DisableOption2();
    void ActiveOption2();

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void CopyLook(Engine::SceneObject* demo, Engine::SceneObject* target);
    static void Place(Engine::SceneObject* object, const Engine::Vector3& position);

    Engine::Tween textPulse;
};

}  // namespace Tavi
