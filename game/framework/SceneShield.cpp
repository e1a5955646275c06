/*
 * Fades full-screen overlay images by tweening their alpha, with one handle per shield for the
 * running fade. Each Show or Hide kills that handle first, so that an older fade does not work
 * against the new one. The loading variant runs the base fade, then drives its icon with two
 * further tweens, one for the spin and one for the icon's alpha.
 */
#include "game/framework/SceneShield.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace Tavi {

Engine::Tween SceneShield::FadeAlpha(const Engine::Ref<Engine::Image>& target, float alpha,
                                     float duration) {
    if (!target)
        return {};
    return Engine::Tweens::Fade(*target, alpha, duration);
}

void SceneShield::Reflect(Engine::Reflector& r) {
    r.Field("image", image);
}

void SceneShield::Awake() {
    if (image)
        image->SetColor(Engine::Color(0, 0, 0, 0));
}

Engine::RectTransform* SceneShield::GetRectTransform() const {
    return dynamic_cast<Engine::RectTransform*>(&GetTransform());
}

void SceneShield::Show() {
    tween.Kill();
    GetSceneObject().SetActive(true);
    if (image)
        image->SetAlpha(0.0f);
}

void SceneShield::Show(float opacity, std::function<void()> onComplete) {
    tween.Kill();
    GetSceneObject().SetActive(true);
    tween = FadeAlpha(image, opacity, 0.5f);
    // Without an image there is no fade to wait for, so the callback runs before Show returns;
    // otherwise it would never run.
    if (!tween) {
        if (onComplete)
            onComplete();
        return;
    }
    tween.OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete();
    });
}

void SceneShield::Hide() {
    tween.Kill();
    Engine::Ref<Engine::SceneObject> self = &GetSceneObject();
    tween = FadeAlpha(image, 0.0f, 0.5f);
    if (!tween) {
        self->SetActive(false);
        return;
    }
    // The object may be gone by the time the fade ends, so the Ref is tested again.
    tween.OnComplete([self] {
        if (self)
            self->SetActive(false);
    });
}

void LoadingShield::Reflect(Engine::Reflector& r) {
    SceneShield::Reflect(r);
    r.Field("icon", icon);
}

void LoadingShield::Awake() {
    // Keeps the authored colour of its image, unlike the plain shield.
    if (!icon)
        return;
    // One tween serves each Show: a linear turn per second, repeated endlessly and paused until
    // restarted. Auto-kill is off so that the handle stays usable.
    rotateTween = Engine::Tweens::Rotate(icon->GetTransform(), Engine::Vector3(0, 0, 360), 1.0f,
                                         Engine::RotateMode::LocalAxisAdd)
                      .SetEase(Engine::Ease::Linear)
                      .SetLoops(-1)
                      .SetAutoKill(false)
                      .Pause();
}

void LoadingShield::Show(bool loadingAnimationEnabled, float opacity,
                         std::function<void()> onComplete) {
    SceneShield::Show(opacity, std::move(onComplete));
    if (!icon)
        return;
    icon->GetSceneObject().SetActive(loadingAnimationEnabled);
    if (!loadingAnimationEnabled)
        return;
    rotateTween.Restart(true);
    iconTween.Kill();
    iconTween = FadeAlpha(icon, 1.0f, 0.5f);
}

void LoadingShield::Hide() {
    SceneShield::Hide();
    if (!icon)
        return;
    iconTween.Kill();
    Engine::Tween spin = rotateTween;
    // The spin goes on during the fade and pauses once the icon is invisible.
    iconTween = FadeAlpha(icon, 0.0f, 0.5f).OnComplete([spin]() mutable { spin.Pause(); });
}

}  // namespace Tavi
