/*
 * Scatters copies of a coin below a container, then sends them to the overlay's counter. Burst
 * starts the scatter and a slow turn; FlyToCounter ends both, maps the counter's screen point into
 * the plane of the flight and staggers the coins; FlightSeconds tells a caller how long to wait.
 * The container's children are what links the three calls.
 */
#include "game/screens/CoinFlight.h"

#include <cmath>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/serialize/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "game/framework/TaviUtils.h"
#include "game/screens/UIGlobal.h"

namespace Tavi {

using namespace Engine;

namespace {
Quaternion RandomRotation() {
    return Quaternions::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f),
                              Random::Range(0.0f, 360.0f));
}
}  // namespace

Vector2 CoinFlight::TargetInPlane(const Vector2& target, float depth, float fieldOfView, float w,
                                  float h) {
    // `d` is half the height seen at that depth, `f` half the screen height in reference units.
    // With depth 10, 60 degrees and 1080 x 1920, d is about 5.77 and f is 960: target (540, 960)
    // maps to (0, 0) and (1080, 1920) to about (3.25, 5.77).
    const float d = depth * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float f = h * 540.0f / w;
    return {(target.x - 540.0f) / 540.0f * d * w / h, d * (target.y - f) / f};
}

void CoinFlight::Burst(Transform& container, const SceneObject& prefab, int layer) {
    for (int i = 0; i < COINS; ++i) {
        SceneObject* coin = Instantiate(const_cast<SceneObject*>(&prefab), &container);
        if (!coin)
            return;
        coin->SetActive(true);
        TaviUtils::SetLayerRecursively(*coin, layer);
        Transform& transform = coin->GetTransform();
        transform.SetLocalPosition(Vector3(0));
        transform.SetLocalRotation(RandomRotation());
        Tweens::LocalMove(transform, Random::InsideUnitSphere(), Random::Range(0.3f, 0.7f))
            .SetEase(Ease::OutCubic);
        Tweens::LocalRotate(transform, RandomRotation(), 10.0f).SetEase(Ease::Linear);
    }
}

void CoinFlight::FlyToCounter(Transform& container, const Camera& camera, float depth, int amount,
                              int coins) {
    // The plane mapping reads 1080 units across the screen, whatever the overlay's scale.
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Vector3 pixels = UIGlobal::CoinAnimationTargetOnScreen();
    const Vector2 target = Vector2(pixels.x, pixels.y) * (1080.0f / w);
    const Vector2 at = TargetInPlane(target, depth, camera.EffectiveFieldOfView(), w, h);
    // Shared by the landing callbacks, which run after this function has returned.
    auto landed = std::make_shared<int>(0);
    for (int i = 0; i < container.ChildCount(); ++i) {
        Transform& coin = *container.GetChild(i);
        const Ref<SceneObject> object(&coin.GetSceneObject());
        // The slow turn lasts 10 s and may still be running, and an unfinished scatter would pull
        // against the flight.
        Tweens::Kill(&coin);
        Tweens::LocalMove(coin, Vector3(at.x, at.y, 1.0f), FLY_SECONDS)
            .SetEase(Ease::InCubic)
            .SetDelay(static_cast<float>(i) * SPACING_SECONDS)
            .OnComplete([object, landed, amount, coins] {
                if (object)
                    object->SetActive(false);
                // With amount 5 and coins 120 the counter shows 121 to 125; the coins landing
                // after that only vanish.
                if (++*landed <= amount)
                    UIGlobal::ShowCoinAmount(Engine::Mathf::AddSaturated(coins, *landed));
            });
    }
}

float CoinFlight::FlightSeconds(const Transform& container) {
    // Twenty coins give 1.6 s: the last one starts at 0.95 s and lands at 1.45 s, which leaves a
    // little to spare.
    return static_cast<float>(container.ChildCount()) * SPACING_SECONDS + 0.6f;
}

}  // namespace Tavi
