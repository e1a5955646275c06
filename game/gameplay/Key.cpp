/*
 * Turns the pastry bag's touch into a collected key. The trigger leads to Collect, which counts
 * the key in Gameplay at once and starts the flight; the end of the flight leads to Arrive, which
 * updates the counter's picture and the statistics. The count has to come first, because the
 * counter picks the slot to animate from the number of keys already held.
 */
#include "game/gameplay/Key.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Statistics.h"
#include "game/framework/Layers.h"
#include "game/framework/Utils.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/KeyGroup.h"
#include "game/tools/piping/PastryBag.h"

namespace Tavi {

using namespace Engine;

void Key::Reflect(Reflector& r) {
    r.Field("animator", animator);
    r.Field("effect", effect);
}

// A touch by a bag that is not drawing leaves the key uncollected, so a later touch can still take
// it. The flag keeps repeated touches from counting the key twice.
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

// Does not test the flag itself, so a direct caller should check Collected() first.
void Key::Collect() {
    collected = true;
    if (Utils* utils = Utils::Instance())
        utils->VibrateMedium();
    Gameplay* gameplay = Gameplay::Instance();
    KeyGroup* counter = gameplay ? gameplay->KeyGroup() : nullptr;
    if (counter)
        counter->GetSceneObject().SetActive(true);
    PlayEffect();
    // Without a counter the key flies from its own place to one unit below it, and Arrive still
    // runs.
    const Vector3 target = counter ? counter->KeyTarget() : GetTransform().Position();
    if (gameplay)
        gameplay->SetKeyAmount(Engine::Mathf::AddSaturated(gameplay->KeyAmount(), 1));
    Transform& key = GetTransform();
    // The key waits 0.5 s and then flies for 0.5 s, so it lands one second after the pickup.
    flight = Tweens::Move(key, {target.x, target.y - 1.0f, target.z}, FLY_DURATION)
                 .SetDelay(FLY_DELAY)
                 .SetEase(Ease::InOutCubic)
                 .OnComplete([this] { Arrive(); });
}

void Key::PlayEffect() {
    if (effect) {
        effect->SetActive(true);
        for (ParticleSystem* particles : effect->GetComponentsInChildren<ParticleSystem>())
            particles->Play();
    }
    if (animator)
        animator->SetTrigger(TRIGGER_COLLECT);
}

void Key::Arrive() {
    const Gameplay* gameplay = Gameplay::Instance();
    if (gameplay && gameplay->KeyGroup())
        gameplay->KeyGroup()->UpdateKey(true);
    if (animator) {
        // Disabled first, so that the animator cannot write the scale while the tween shrinks it
        // to zero.
        animator->SetEnabled(false);
        Tweens::Scale(animator->GetTransform(), 0.0f, SHRINK_DURATION);
    }
    // Counted on landing, unlike the level's key amount, which rises at the pickup.
    if (Statistics* statistics = Statistics::Instance())
        statistics->SetKeyCount(Engine::Mathf::AddSaturated(statistics->KeyCount(), 1));
}

}  // namespace Tavi
