#pragma once
// One per world: owns every running root tween and advances them in the frame's tween
// phase (after Update, before LateUpdate). Created, and hooked into the frame, on first use.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class TweenCore;
class World;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Of(World& world);
    /// The manager of the current world.
    static TweenManager& Current();

    void Add(std::shared_ptr<TweenCore> tween);
    /// Advances every playing root tween: by `deltaTime`, or `unscaledDeltaTime` for those
    /// that ignore the time scale. Tweens created meanwhile start on the next call.
    void Update(float deltaTime, float unscaledDeltaTime);

    /// Root tweens with this target; returns how many were killed.
    int Kill(ObjectId target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(ObjectId target) const;
    /// Root tweens not yet killed.
    std::size_t ActiveCount() const;

private:
    template <class Visit>
    void ForEachLive(Visit visit) const;

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<std::shared_ptr<TweenCore>> added_;
    bool updating_ = false;
    bool hooked_ = false;
};

}  // namespace Engine
