#include "game/gameplay/Key.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Statistics.h"
#include "game/framework/Layers.h"
#include "game/framework/Utils.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/KeyGroup.h"
#include "game/tools/piping/PastryBag.h"

namespace Tavi {

using namespace Engine;

namespace {
constexpr float SPIN_PERIOD = 2.0f;
}

void Key::Reflect(Reflector& r) {
    r.Field("animator", animator);
    r.Field("effect", effect);
}

void Key::OnEnable() {
    if (!animator || collected)
        return;
    spin = Tweens::LocalRotate(*animator, {0, 360, 0}, SPIN_PERIOD, RotateMode::LocalAxisAdd)
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Incremental);
}

void Key::OnDisable() {
    StopAnimation();
}

void Key::StopAnimation() {
    spin.Kill();
    spin = {};
}

void Key::OnTriggerEnter(Collider& other) {
    if (collected || other.GetSceneObject().Layer() != Layers::Pastry)
        return;
    const Gameplay* gameplay = Gameplay::Instance();
    const PastryBag* bag = gameplay ? gameplay->PastryBag() : nullptr;
    if (!bag || !bag->Drawing())
        return;
    collected = true;
    Collect();
}

void Key::Collect() {
    collected = true;
    if (Utils* utils = Utils::Instance())
        utils->VibrateMedium();
    Gameplay* gameplay = Gameplay::Instance();
    KeyGroup* counter = gameplay ? gameplay->KeyGroup() : nullptr;
    if (counter)
        counter->GetSceneObject().SetActive(true);
    PlayEffect();
    const Vector3 target = counter ? counter->KeyTarget() : GetTransform().Position();
    if (gameplay)
        gameplay->SetKeyAmount(gameplay->KeyAmount() + 1);
    Transform& key = GetTransform();
    flight = Tweens::Move(key, {target.x, target.y - 1.0f, target.z}, FLY_DURATION)
                 .SetDelay(FLY_DELAY)
                 .SetEase(Ease::InOutCubic)
                 .OnComplete([this] { Arrive(); });
}

void Key::PlayEffect() {
    if (animator) {
        // The collect animation: a pop on top of the turning.
        Transform& part = *animator;
        Tweens::Sequence()
            .Append(Tweens::Scale(part, 1.4f, 0.2f).SetEase(Ease::OutCubic))
            .Append(Tweens::Scale(part, 1.0f, 0.2f).SetEase(Ease::InOutQuad))
            .SetTarget(&part);
    }
    if (!effect)
        return;
    effect->SetActive(true);
    for (ParticleSystem* particles : effect->GetComponentsInChildren<ParticleSystem>())
        particles->Play();
}

void Key::Arrive() {
    const Gameplay* gameplay = Gameplay::Instance();
    if (gameplay && gameplay->KeyGroup())
        gameplay->KeyGroup()->UpdateKey(true);
    StopAnimation();
    Tweens::Scale(GetTransform(), 0.0f, SHRINK_DURATION);
    if (Statistics* statistics = Statistics::Instance())
        statistics->SetKeyCount(statistics->KeyCount() + 1);
}

}  // namespace Tavi
