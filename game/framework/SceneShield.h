#pragma once
// Full-screen overlays of the boot scene: the popup shield blocks input behind popups, the
// loading shield fades the screen out around scene swaps with an optional spinning icon.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Tavi {

class SceneShield : public Engine::Behaviour {
public:
    /// Active and blocking input, but invisible.
    void Show();
    /// Fades in to `opacity` over 0.5 s, then calls onComplete.
    void Show(float opacity, std::function<void()> onComplete);
    /// Fades out over 0.5 s, then deactivates.
    void Hide();
    Engine::RectTransform* GetRectTransform() const;
    bool IsFading() const { return tween.IsActive(); }

    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Image> image;

protected:
    void Awake() override;
    /// Tweens the image's alpha; the returned tween is the shield's current fade.
    static Engine::Tween FadeAlpha(const Engine::Ref<Engine::Image>& target, float alpha,
                                   float duration);

    Engine::Tween tween;
};

class LoadingShield : public SceneShield {
public:
    void Show(bool loadingAnimationEnabled, float opacity, std::function<void()> onComplete);
    void Hide();
    bool IconSpinning() const { return rotateTween.IsPlaying(); }

    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Image> icon;

protected:
    void Awake() override;

private:
    Engine::Tween rotateTween;
    Engine::Tween iconTween;
};

}  // namespace Tavi
