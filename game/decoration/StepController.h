#pragma once
// What a decoration step asks of the gameplay controller while it plays: the option hooks it
// installs, the buttons and hints it shows, the character's wind-up timer, the bag the
// player holds (for steps of tools that move it without owning it) and where a finished tool
// goes home. The base answers as if there were
// no controller (a step tried on its own); the gameplay library registers the port that
// speaks to its controller.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Tavi {

class OptionPicture;

class StepController {
public:
    virtual ~StepController() = default;

    /// A gameplay controller is live.
    virtual bool Exists() const { return false; }
    /// Empty functions clear the hooks.
    virtual void SetOptionHooks(std::function<void(int)> /*on*/, std::function<void(int)> /*off*/) {
    }
    /// Hooks that hand each option's press and release to `step` while it lives.
    template <typename Step>
    void RouteOptionsTo(Engine::Ref<Step> step) {
        SetOptionHooks(
            [step](int index) {
                if (step)
                    step->OptionOn(index);
            },
            [step](int index) {
                if (step)
                    step->OptionOff(index);
            });
    }
    virtual void ShowAutoOptions(const std::vector<Engine::Color>& /*colors*/) {}
    /// Hooks of a manual step: an option chosen, the complete button pressed.
    virtual void SetManualHooks(std::function<void(int)> /*onSelected*/,
                                std::function<void()> /*finish*/) {}
    virtual void ShowFillManualOptions(const std::vector<Engine::Color>& /*colors*/) {}
    virtual void ShowCompleteButton() {}
    virtual void HideCompleteButton() {}
    /// The nearest solid collider under a screen point as the gameplay camera sees it, within
    /// `maxDistance`, past the pastry bag; none without a camera.
    virtual std::optional<Engine::Vector3> RayHit(const Engine::Vector2& /*screenPoint*/,
                                                  float /*maxDistance*/) const {
        return std::nullopt;
    }
    /// Buttons held while they pour, each showing its set's picture.
    virtual void ShowAutoOptions(const std::vector<OptionPicture*>& /*sets*/) {}
    /// Buttons that select one set to pour freely, each showing its picture.
    virtual void ShowManualOptions(const std::vector<OptionPicture*>& /*sets*/) {}
    /// Run once the option pictures are on their buttons; an empty function clears it.
    virtual void SetSetupTutorial(std::function<void()> /*setup*/) {}
    virtual void SetCurrentTutorial(int /*index*/) {}
    virtual void SetupTutorial(bool /*doubleHand*/) {}
    virtual void ActiveTutorial() {}
    virtual void HideTutorial() {}
    /// Starts the wind-up before drawing at `position`, `seconds` long.
    virtual void StartCharacterProress(const Engine::Vector3& /*position*/, bool /*show*/,
                                       float /*seconds*/) {}
    virtual void HideCharacterProgress() {}
    /// True when no wind-up holds the drawing back.
    virtual bool CharacterReady() const { return true; }
    /// The colour of the pastry bag the controller holds; none without one.
    virtual std::optional<Engine::Color> HeldColor() const { return std::nullopt; }
    /// The aiming ring and the bottle that free pouring hangs on a sprinkle set's head; null
    /// without a controller.
    virtual Engine::SceneObject* Pointer() const { return nullptr; }
    virtual Engine::SceneObject* Bottle() const { return nullptr; }
    /// Where a finished tool returns to; null without a controller.
    virtual Engine::Transform* Home() const { return nullptr; }

    // The pastry bag the player holds, as the piping tool's own steps move it.
    virtual void BagBegin(Engine::Transform& /*parent*/, const Engine::Vector2& /*position*/,
                          const Engine::Color& /*color*/, float /*radius*/, bool /*effect*/) {}
    virtual void BagSetColor(const Engine::Color& /*color*/, bool /*animate*/) {}
    virtual void BagPress() {}
    virtual void BagRelease(bool /*effect*/) {}
    virtual void BagMove(const Engine::Vector2& /*position*/, float /*surfaceRadius*/) {}
    /// Sends the bag home.
    virtual void BagFinish() {}

    /// The port of the current world.
    static StepController& Current();
};

}  // namespace Tavi
