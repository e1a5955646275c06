/*
 * Forwards each building call to the shared SequenceCore and returns the handle, so calls can be
 * chained. The core does the checking and logs what it refuses. A handle without a core ignores
 * every call.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/SequenceCore.h"

namespace Engine {

// Copies of the handle share this core, so a step added through one shows in all.
Sequence::Sequence(std::shared_ptr<SequenceCore> core) : BasicTween(std::move(core)) {}

SequenceCore* Sequence::Timeline() const {
    // Only the constructor above sets the core, always to a SequenceCore.
    return static_cast<SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    // The core reports whether it took the tween, but the result is dropped here: a refused tween
    // is left out and the chain goes on.
    if (SequenceCore* timeline = Timeline())
        timeline->Append(tween.Core());
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    if (SequenceCore* timeline = Timeline())
        timeline->Prepend(tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (SequenceCore* timeline = Timeline())
        timeline->Join(tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (SequenceCore* timeline = Timeline())
        timeline->Insert(atSeconds, tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* timeline = Timeline())
        timeline->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceCore* timeline = Timeline())
        timeline->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Without a core the callback is discarded and will not run.
    if (SequenceCore* timeline = Timeline())
        timeline->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    if (SequenceCore* timeline = Timeline())
        timeline->PrependCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (SequenceCore* timeline = Timeline())
        timeline->InsertCallback(atSeconds, std::move(callback));
    return *this;
}

}  // namespace Engine
