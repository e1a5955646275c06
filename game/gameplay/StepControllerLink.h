/*
 * Declares an override of the whole step interface without data members of its own. Whatever a
 * step hands over through it, such as hooks or options, therefore has to be kept elsewhere. Calls
 * without a result give no sign of whether a controller received them, while the queries can
 * answer with an empty optional or a null pointer.
 */
#pragma once
// The decoration steps' way to the gameplay controller: every call goes to the gameplay
// scene's controller while one exists and does nothing otherwise.

#include "game/decoration/StepController.h"

namespace Tavi {

class StepControllerLink : public StepController {
public:
    /// Puts the link in force for the steps of every world.
    static void Install();

    // The void calls report nothing back, so this is the query for a step that must know whether
    // its requests can have an effect.
    bool Exists() const override;
    void SetOptionHooks(std::function<void(int)> on, std::function<void(int)> off) override;
    void ShowAutoOptions(const std::vector<Engine::Color>& colors) override;
    void SetManualHooks(std::function<void(int)> onSelected, std::function<void()> finish) override;
    void ShowFillManualOptions(const std::vector<Engine::Color>& colors) override;
    void ShowCompleteButton() override;
    void HideCompleteButton() override;
    std::optional<Engine::Vector3> RayHit(const Engine::Vector2& screenPoint,
                                          float maxDistance) const override;
    // Overloaded with the colour version on the vector's element type alone, so a bare {} argument
    // would be ambiguous.
    void ShowAutoOptions(const std::vector<OptionPicture*>& sets) override;
    void ShowManualOptions(const std::vector<OptionPicture*>& sets) override;
    void SetSetupTutorial(std::function<void()> setup) override;
    void SetCurrentTutorial(int index) override;
    void SetupTutorial(bool doubleHand) override;
    void ActiveTutorial() override;
    void HideTutorial() override;
    void StartCharacterProress(const Engine::Vector3& position, bool show, float seconds) override;
    void HideCharacterProgress() override;
    bool CharacterReady() const override;
    std::optional<Engine::Color> HeldColor() const override;
    // Without a controller there is no object to hand out, so check the pointer before using it.
    Engine::SceneObject* Pointer() const override;
    Engine::SceneObject* Bottle() const override;
    Engine::Transform* Home() const override;
    void BagBegin(Engine::Transform& parent, const Engine::Vector2& position,
                  const Engine::Color& color, float radius, bool effect) override;
    void BagSetColor(const Engine::Color& color, bool animate) override;
    void BagPress() override;
    void BagRelease(bool effect) override;
    void BagMove(const Engine::Vector2& position, float surfaceRadius) override;
    void BagFinish() override;
};

}  // namespace Tavi
