/*
 * Plays a popup's way in and out and tells the SceneManager when either has ended. The base
 * animation reports immediately, the popping one scales through a tween, and the flying one moves
 * a target from its own Update. Whatever the variant, EndRequest closes the way in and
 * ReportAnimatedOut the way out, both naming `popup` as the scene concerned.
 */
#include "game/framework/PopupAnimation.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/framework/Popup.h"
#include "game/framework/SceneManager.h"

namespace Tavi {

void PopupAnimation::EndRequest() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->OnSceneAnimatedIn(popup.Get());
}

void PopupAnimation::ReportAnimatedOut() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->OnSceneAnimatedOut(popup.Get());
}

void PopupAnimation::AnimateIn() {
    EndRequest();
}
void PopupAnimation::AnimateOut() {
    ReportAnimatedOut();
}
void PopupAnimation::Reflect(Engine::Reflector& r) {
    r.Field("popup", popup);
}

void PopupPoppingAnimation::AnimateIn() {
    GetTransform().SetLocalScale(Engine::Vector3(0));
    Engine::Tweens::Scale(GetTransform(), Engine::Vector3(1), duration)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([self = Engine::Ref<PopupPoppingAnimation>(this)] {
            if (self)
                self->EndRequest();
        });
}

void PopupPoppingAnimation::AnimateOut() {
    GetTransform().SetLocalScale(Engine::Vector3(1));
    Engine::Tweens::Scale(GetTransform(), Engine::Vector3(0), duration)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([self = Engine::Ref<PopupPoppingAnimation>(this)] {
            if (self)
                self->ReportAnimatedOut();
        });
}

void PopupPoppingAnimation::Reflect(Engine::Reflector& r) {
    PopupAnimation::Reflect(r);
    r.Field("duration", duration);
}

void PopupFlyingAnimation::AnimateIn() {
    // Nothing to move or no time to move it: report at once, so the manager is not left waiting.
    // This also keeps a zero duration out of the division in Update.
    if (!target || duration <= 0.0f) {
        EndRequest();
        return;
    }
    GetTransform().SetLocalPosition(Engine::Vector3(from, 0.0f));
    time = 0.0f;
    direction = 1.0f;
    targetTime = duration;
    // Enabling the component lets Update run; it switches itself off at the end.
    SetEnabled(true);
}

void PopupFlyingAnimation::AnimateOut() {
    if (!target || duration <= 0.0f) {
        ReportAnimatedOut();
        return;
    }
    GetTransform().SetLocalPosition(Engine::Vector3(to, 0.0f));
    // The way out runs the same clock backwards, from `duration` down to 0, so both directions
    // share one position formula.
    time = duration;
    direction = -1.0f;
    targetTime = 0.0f;
    SetEnabled(true);
}

void PopupFlyingAnimation::Update() {
    time += Engine::Time::SmoothDeltaTime() * direction;
    // The sign of `direction` lets one comparison serve both ways: inwards it holds once time
    // exceeds `duration`, outwards once time drops below 0. Time is then set to the exact end, so
    // the target does not overshoot.
    const bool finished = direction * time > targetTime;
    if (finished)
        time = targetTime;
    // `p` is 1 at `from` and 0 at `to`. Squaring it makes the way in slow down on arrival: at half
    // the duration p is 0.5 and a quarter of the distance remains. The way out gathers speed
    // correspondingly.
    const float p = 1.0f - time / duration;
    if (target) {
        const Engine::Vector2 at = to + (from - to) * Engine::Mathf::Clamp01(p * p);
        target->SetLocalPosition(Engine::Vector3(at, 0.0f));
    }
    if (!finished)
        return;
    if (direction > 0.0f) {
        EndRequest();
    } else {
        ReportAnimatedOut();
    }
    SetEnabled(false);
}

void PopupFlyingAnimation::Reflect(Engine::Reflector& r) {
    PopupAnimation::Reflect(r);
    r.Field("target", target);
    r.Field("from", from);
    r.Field("to", to);
    r.Field("duration", duration);
}

}  // namespace Tavi
