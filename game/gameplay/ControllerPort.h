#pragma once
// The screens' way to the level being played: every call goes to the gameplay scene's
// controller while one exists and does nothing otherwise.

#include "game/screens/GameplayPort.h"

namespace Tavi {

class ControllerPort : public GameplayPort {
public:
    /// Puts the controller's port in force for the screens of every world.
    static void Install();

    bool Exists() const override;
    void Play() override;
    void HideBoxProgress() override;
    void HideUI() override;
    void HideCompleteButton() override;
    bool PutCakeInBox() override;
    float Match() const override;
    Engine::Color BackgroundColor() const override;
    void GetTextureForResult() override;
    std::shared_ptr<Engine::Texture> PreviewTexture() const override;
    std::shared_ptr<Engine::Texture> DrawTexture() const override;
    Engine::Transform* LevelObject() const override;
    void MoveCamera(const Engine::Vector3& position, const Engine::Vector3& lookAt,
                    float duration) override;
    void DecorateBox() override;
    bool BoxSequenceRunning() const override;
    bool CanWatchReplay() const override;
    bool AskForReplay() override;
    void DestroySprinklesOffCake() override;
    void DestroySprinklesOnTable() override;
};

}  // namespace Tavi
