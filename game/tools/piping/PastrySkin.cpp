/*
 * Runs a skin's idle shake as one tween sequence kept in idleAnim, which is both the handle for
 * stopping it and the flag read by Idling. StartIdle replaces a running sequence; StopIdle ends it
 * and turns the skin back to zero rotation.
 */
#include "game/tools/piping/PastrySkin.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

namespace {
constexpr float SHAKE_TIME = 0.2f;
constexpr float SHAKE_STRENGTH = 30;
constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 45;
constexpr float STRAIGHTEN_TIME = 0.1f;
}  // namespace

Engine::Tween PastrySkin::Shake() {
    return Engine::Tweens::ShakeRotation(GetTransform(), SHAKE_TIME,
                                         Engine::Vector3{SHAKE_STRENGTH}, SHAKE_VIBRATO,
                                         SHAKE_RANDOMNESS, false);
}

void PastrySkin::StartIdle() {
    StopIdle();
    // With a shake of 0.2 s, shakes start about 2 s, 7.2 s and 12.4 s after the call: the looped
    // part waits 5 s before each.
    Engine::Sequence repeated =
        Engine::Tweens::Sequence().AppendInterval(IDLE_SHAKE_INTERVAL).Append(Shake()).SetLoops(-1);
    idleAnim = Engine::Tweens::Sequence()
                   .AppendInterval(FIRST_IDLE_SHAKE)
                   .Append(Shake())
                   .Append(repeated)
                   .SetTarget(&GetTransform())
                   .Play();
}

void PastrySkin::StopIdle() {
    if (!idleAnim)
        return;
    idleAnim.Kill();
    idleAnim = {};
    // The kill can land in mid-shake, so the leftover tilt is eased away.
    Engine::Tweens::LocalRotate(GetTransform(), Engine::Vector3{0}, STRAIGHTEN_TIME);
}

void PastrySkin::Reflect(Engine::Reflector& r) {
    r.Field("renderers", renderers);
}

}  // namespace Tavi
