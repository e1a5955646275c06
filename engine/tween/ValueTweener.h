#pragma once
// A tween of one value reached through a getter and a setter: float, vectors, colours.
// The start value is read when the tween first plays past its delay.

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenCore.h"

namespace Engine {

template <class T>
class ValueTweener final : public TweenCore {
public:
    using Param = std::conditional_t<std::is_arithmetic_v<T>, T, const T&>;
    using Getter = std::function<T()>;
    using Setter = std::function<void(Param)>;

    ValueTweener(Getter getter, Setter setter, const T& end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        SetDuration(duration);
    }

protected:
    void Startup() override {
        start_ = getter_();
        change_ = Relative() ? end_ : end_ - start_;
    }

    void Render(int cycle, float position, int increment, TweenPass) override {
        const float k =
            Progress(cycle, position) + static_cast<float>(Increments(cycle, increment));
        setter_(start_ + change_ * k);
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    T change_{};
};

}  // namespace Engine
