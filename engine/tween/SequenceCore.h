#pragma once
// A sequence: tweens and callbacks laid out on one timeline that plays, loops and eases as
// a single tween. Each nested tween is placed at an absolute time of the timeline, so
// rewinds, yoyos and jumps leave every value where that time says it is.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace Engine {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Prepend(const std::shared_ptr<TweenCore>& tween);
    /// With the tween added last, starting at the same time.
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Insert(float atSeconds, const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void PrependCallback(std::function<void()> callback);
    void InsertCallback(float atSeconds, std::function<void()> callback);

    /// Whether `tween` is nested in this sequence at any depth.
    bool Contains(const TweenCore* tween) const;

protected:
    void Startup() override;
    void Render(int cycle, float position, int increment, TweenPass pass) override;
    void OnKilled() override;

private:
    struct Item {
        float start;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    bool CanChange() const;
    bool CanAdd(const std::shared_ptr<TweenCore>& tween) const;
    void Add(Item item);
    void Shift(float seconds);
    float Length();
    float Timeline(int cycle, float position) const;
    int IncrementOf(int cycle, int increment) const { return Increments(cycle, increment); }
    void Move(float from, float to, int increment, TweenPass pass);
    void Forward(float from, float to, int increment, TweenPass pass);
    void Backward(float from, float to, int increment, TweenPass pass);

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
    float intervalEnd_ = 0.0f;
    int shownCycle_ = 0;
    float shownPosition_ = 0.0f;
    bool shown_ = false;
    bool includeStart_ = true;
};

}  // namespace Engine
