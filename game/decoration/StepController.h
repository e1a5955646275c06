#pragma once
// What a decoration step asks of the gameplay controller while it plays: the option hooks it
// installs, the buttons and hints it shows, the character's wind-up timer, the colour of the
// bag the player holds and where a finished tool goes home. The base answers as if there were
// no controller (a step tried on its own); the gameplay library registers the port that
// speaks to its controller.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Tavi {

class StepController {
public:
    virtual ~StepController() = default;

    /// A gameplay controller is live.
    virtual bool Exists() const { return false; }
    /// Empty functions clear the hooks.
    virtual void SetOptionHooks(std::function<void(int)> /*on*/, std::function<void(int)> /*off*/) {
    }
    virtual void ShowAutoOptions(const std::vector<Engine::Color>& /*colors*/) {}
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
    /// Where a finished tool returns to; null without a controller.
    virtual Engine::Transform* Home() const { return nullptr; }

    /// The port of the current world.
    static StepController& Current();
};

}  // namespace Tavi
