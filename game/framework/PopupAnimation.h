#pragma once
// How a popup comes in and goes out. The base reports both at once.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Tavi {

class Popup;

class PopupAnimation : public Engine::Behaviour {
public:
    virtual void AnimateIn();
    virtual void AnimateOut();
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Popup> popup;

protected:
    void EndRequest();
    void ReportAnimatedOut();
};

/// Scales in from nothing with an overshoot and back out.
class PopupPoppingAnimation : public PopupAnimation {
public:
    void AnimateIn() override;
    void AnimateOut() override;
    void Reflect(Engine::Reflector& r) override;

    float duration = 0.3f;
};

/// Flies the target between two local positions, easing out on the way in.
class PopupFlyingAnimation : public PopupAnimation {
public:
    void AnimateIn() override;
    void AnimateOut() override;
    void Update() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Transform> target;
    Engine::Vector2 from{0};
    Engine::Vector2 to{0};
    float duration = 0.5f;

private:
    float time = 0.0f;
    float direction = 1.0f;
    float targetTime = 0.0f;
};

}  // namespace Tavi
