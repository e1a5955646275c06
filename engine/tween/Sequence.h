#pragma once
// A handle to a sequence: tweens and callbacks on one timeline, played, looped and eased as
// one tween. Build it before it starts (on the next frame):
//
//     Tweens::Sequence()
//         .Append(Tweens::LocalMove(cake, {0, 10, 0}, 0.5f))
//         .Join(Tweens::LocalRotate(cake, {0, 90, 0}, 0.5f))
//         .AppendInterval(0.2f)
//         .AppendCallback([this] { Land(); });
//
// Restart loops rewind every step to its start; yoyo loops play the timeline backwards
// (a callback at the turning point runs once); incremental loops add each nested tween's
// own change again, which continues the motion when each value has one tween of its own.

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace Engine {

class SequenceCore;

class Sequence : public BasicTween<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core);

    /// At the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// At the start, moving everything else later.
    Sequence& Prepend(const Tween& tween);
    /// At the start time of the tween added last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& PrependCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    /// A sequence nests in another sequence, or is kept in a Tween field.
    operator Tween() const { return Tween(core_); }

private:
    SequenceCore* Timeline() const;
};

}  // namespace Engine
