/*
 * Runs one camera tween at a time: Move and Shake both kill whatever is running before they store
 * their own handle. A handle is emptied on completion or stop, because Moving and Shaking only
 * test whether it is set.
 */
#include "game/gameplay/CameraController.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

using namespace Engine;

void CameraController::Move(const Vector3& position, const Vector3& lookAt, float duration) {
    StopShake();
    StopAnimation();
    Transform& transform = GetTransform();
    // Aimed from the destination, not from the current place, so the view is right on arrival.
    const Quaternion view = Quaternions::LookRotation(lookAt - position, Vectors::Up);
    cameraAnimation = Tweens::Sequence();
    cameraAnimation
        .Append(Tweens::LocalMove(transform, position, duration).SetEase(Ease::InOutCubic))
        .Join(Tweens::LocalRotate(transform, view, duration).SetEase(Ease::InOutCubic))
        .SetTarget(&transform)
        .OnComplete([this] { cameraAnimation = {}; });
}

void CameraController::Shake() {
    StopAnimation();
    StopShake();
    shakeTween =
        Tweens::ShakePosition(GetTransform(), 0.35f, 0.05f, 10, 90.0f, true).OnComplete([this] {
            shakeTween = {};
        });
}

void CameraController::StopAnimation() {
    cameraAnimation.Kill();
    cameraAnimation = {};
}

void CameraController::StopShake() {
    shakeTween.Kill();
    shakeTween = {};
}

}  // namespace Tavi
