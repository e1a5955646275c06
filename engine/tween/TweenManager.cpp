/*
 * Advances the root tweens of one world and finds them by target to kill or query them. Tweens run
 * from tweens_; those created while Update walks that list wait in added_ and join it at the end.
 * Update is also the one place that erases entries, so a tween killed at any other time stays
 * listed, skipped by its flag, until a later pass.
 */
#include "engine/tween/TweenManager.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// The flag allows one hook per world; a second would advance every tween twice a frame.
TweenManager& TweenManager::Of(World& world) {
    TweenManager& manager = world.StateOf<TweenManager>();
    if (!manager.hooked_) {
        manager.hooked_ = true;
        // The hook lives in the world, as does the manager: neither outlives the other.
        world.AddPhaseHook(FramePhase::Tweens, [&manager, &world] {
            const FrameClock& clock = world.Clock();
            manager.Update(clock.deltaTime, clock.unscaledDeltaTime);
        });
    }
    return manager;
}

TweenManager& TweenManager::Current() {
    return Of(World::Current());
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween)
        return;
    // The loop in Update rereads size(), so a tween pushed straight onto tweens_ by a callback
    // would be advanced in the frame that created it.
    if (updating_)
        added_.push_back(std::move(tween));
    else
        tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    bool anyGone = false;
    // Callbacks may add tweens (to added_) or kill any tween (a flag), never shrink tweens_.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenCore& tween = *tweens_[i];
        // A tween starts out as a root and may be nested later. Its sequence then places it, so
        // advancing it here too would move it twice.
        if (tween.IsKilled() || tween.IsNested()) {
            anyGone = true;
            continue;
        }
        // Tested before IsPlaying, so paused tweens also end with their target, and before
        // Advance, so no setter reaches into a destroyed object.
        if (!tween.TargetsAlive()) {
            tween.Die();
            anyGone = true;
            continue;
        }
        if (tween.IsPlaying())
            tween.Advance(tween.Unscaled() ? unscaledDeltaTime : deltaTime);
        // Catches tweens that end during their own Advance. One killed by a callback after its
        // turn is found in the next pass at the latest.
        anyGone = anyGone || tween.IsKilled();
    }
    updating_ = false;
    if (anyGone) {
        std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& tween) {
            return tween->IsKilled() || tween->IsNested();
        });
    }
    if (!added_.empty()) {
        tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()),
                       std::make_move_iterator(added_.end()));
        added_.clear();
    }
}

template <class Visit>
void TweenManager::ForEachLive(Visit visit) const {
    // Looks in both lists so that a callback running inside Update can also find tweens created
    // earlier in the same pass.
    for (const auto* list : {&tweens_, &added_}) {
        for (const std::shared_ptr<TweenCore>& tween : *list) {
            if (!tween->IsKilled() && !tween->IsNested())
                visit(tween);
        }
    }
}

int TweenManager::Kill(ObjectId target, bool complete) {
    // Zero is the id of tweens without a target; letting it through would kill all of those.
    if (target == 0)
        return 0;
    // Collected first: completing a tween runs callbacks that may add tweens.
    std::vector<std::shared_ptr<TweenCore>> doomed;
    ForEachLive([&doomed, target](const std::shared_ptr<TweenCore>& tween) {
        if (tween->Target() == target)
            doomed.push_back(tween);
    });
    for (const std::shared_ptr<TweenCore>& tween : doomed)
        tween->Kill(complete);
    return static_cast<int>(doomed.size());
}

// Works on a snapshot, so tweens that completion callbacks create survive the call.
int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> doomed;
    ForEachLive([&doomed](const std::shared_ptr<TweenCore>& tween) { doomed.push_back(tween); });
    for (const std::shared_ptr<TweenCore>& tween : doomed)
        tween->Kill(complete);
    return static_cast<int>(doomed.size());
}

bool TweenManager::IsTweening(ObjectId target) const {
    bool found = false;
    ForEachLive([&found, target](const std::shared_ptr<TweenCore>& tween) {
        found = found || (target != 0 && tween->Target() == target && tween->IsPlaying());
    });
    return found;
}

// Counts paused tweens too, and completed ones that were not killed, for which IsTweening answers
// false.
std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    ForEachLive([&count](const std::shared_ptr<TweenCore>&) { ++count; });
    return count;
}

}  // namespace Engine
