#pragma once
// The start screen over the waiting cake: level number, settings and shop, a nudge towards
// the shop when a character can be bought, the one-time rating request, and the tap outside
// its buttons that starts play.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/framework/SceneBase.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Text;
}  // namespace Engine

namespace Tavi {

class UIHome : public Scene {
public:
    bool Active() const { return active; }

    void AnimateIn() override;
    void AnimateOut() override;
    void OnBackButtonPressed() override;
    void Rate();
    void Shop();
    void Settings();

    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::SceneObject> settingsGO;
    Engine::Ref<Engine::Button> shopButton;
    Engine::Ref<Engine::SceneObject> notification;
    Engine::Ref<Engine::Animator> shopButtonAnim;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void AskForRating();
    void RefreshShopButton();
    void SetBadge(bool shown);
    void StartPlay();

    bool active = true;
};

}  // namespace Tavi
