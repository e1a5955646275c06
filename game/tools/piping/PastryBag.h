#pragma once
// The visible piping tool: it hovers over the cake, presses down while cream comes out, lifts
// and idles when released, spins when its colour changes and flies away when a step is done.
// It draws nothing itself; the piping step moves it and the stroke display builds the cream.
// Each running animation is kept in a tween field that its own completion clears, so the
// fields double as "busy" flags.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class PastrySkin;

class PastryBag : public Engine::Behaviour {
public:
    static constexpr const char* SKIN_FOLDER = "PastrySkins/";
    static constexpr const char* DEFAULT_SKIN = "Default";
    /// Local Z of `bagTransform` pressed down and lifted.
    static constexpr float PRESSED_Z = 0;
    static constexpr float LIFTED_Z = -0.5f;
    /// The soft loop heard while cream flows.
    static constexpr std::string_view FLOW_SOUND = "piping";

    using Placement = std::function<void(const Engine::Vector3& localPosition,
                                         const Engine::Quaternion& localRotation)>;

    // Authored.
    Engine::Ref<Engine::Transform> bagTransform;
    Engine::Ref<Engine::ParticleSystem> fx;
    /// The nozzle: active exactly while cream comes out.
    Engine::Ref<Engine::SceneObject> tip;
    Engine::Ref<Engine::Transform> rotateTransform;

    /// Loads the skin "PastrySkins/" + name below the spinning part and lifts the bag.
    void Init(const std::string& name);
    /// Replaces the current skin.
    void LoadSkin(const std::string& name);
    /// Takes an already instantiated skin below the spinning part and lifts the bag.
    void AttachSkin(PastrySkin& skin);

    /// Puts the bag on a step's display at `position` of its work plane; with `effect` it
    /// glides there over 0.5 s.
    void Begin(Engine::Transform& parent, Engine::Vector2 position, const Engine::Color& color,
               float radius, bool effect);
    /// Lowers the bag; the nozzle opens when it is down.
    void Press();
    /// Lifts the bag and closes the nozzle; with `effect` the bag flashes.
    void Release(bool effect);
    /// Places the bag at once over a point of the work plane.
    void Move(Engine::Vector2 position, float surfaceRadius);
    /// Computes the placement for that point and hands it to `placement` instead.
    void Move(Engine::Vector2 position, float surfaceRadius, const Placement& placement);
    /// Spins the skin one full turn.
    void Rotate();
    void SetColor(const Engine::Color& color, bool animate);
    void SetEmissionRate(float rate);
    /// Sends the bag up out of view below `parent`; a second call before Begin does nothing.
    void Finish(Engine::Transform& parent);
    void StopVerticalAnimation();
    void StopMoveAnimation();

    bool Finished() const { return finished; }
    PastrySkin* Skin() const { return skin.Get(); }
    bool Drawing() const;
    Engine::Color Color() const { return color; }
    /// Neither pressing, lifting nor spinning.
    bool Ready() const { return !verticalAnim && !rotateAnim; }
    bool Moving() const { return static_cast<bool>(moveAnim); }

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnDestroy() override;

private:
    void TintSkin(const Engine::Color& target, float duration);
    void SetFlowSound(bool flowing);
    void Lean(float surfaceRadius);

    bool finished = false;
    bool flowSound = false;
    Engine::Ref<PastrySkin> skin;
    Engine::Tween verticalAnim;
    Engine::Tween moveAnim;
    Engine::Tween rotateAnim;
    Engine::Color color = Engine::Color::White();
};

}  // namespace Tavi
