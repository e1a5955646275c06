#pragma once
// The decoration steps' way to the gameplay controller: every call goes to the gameplay
// scene's controller while one exists and does nothing otherwise.

#include "game/decoration/StepController.h"

namespace Tavi {

class StepControllerLink : public StepController {
public:
    /// Puts the link in force for the steps of every world.
    static void Install();

    bool Exists() const override;
    void SetOptionHooks(std::function<void(int)> on, std::function<void(int)> off) override;
    void ShowAutoOptions(const std::vector<Engine::Color>& colors) override;
    void SetCurrentTutorial(int index) override;
    void SetupTutorial(bool doubleHand) override;
    void ActiveTutorial() override;
    void HideTutorial() override;
    void StartCharacterProress(const Engine::Vector3& position, bool show, float seconds) override;
    void HideCharacterProgress() override;
    bool CharacterReady() const override;
    std::optional<Engine::Color> HeldColor() const override;
    Engine::Transform* Home() const override;
};

}  // namespace Tavi
