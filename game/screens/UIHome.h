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

class MiniXPromoView;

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
    /// The cross-promotion widget; shown while the screen waits, when a video is ready.
    Engine::Ref<MiniXPromoView> xpromo;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void AskForRating();
    /// The banner follows the profile: a level chosen while the screen is open shows at once.
    void RefreshLevelText();
    void RefreshShopButton();
    void SetBadge(bool shown);
    void StartPlay();
    void ShowXPromo();
    void StopXPromo();

    bool active = true;
    bool xpromoShown = false;
    int shownLevel = 0;
};

}  // namespace Tavi
