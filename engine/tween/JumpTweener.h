#pragma once
// A jump: the position moves to the target while it hops over `count` arcs of `height`.

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class JumpTweener final : public TweenCore {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    JumpTweener(Getter getter, Setter setter, const Vector3& end, float height, int count,
                float duration);

protected:
    void Startup() override;
    void Render(int cycle, float position, int increment, TweenPass pass) override;

private:
    Getter getter_;
    Setter setter_;
    Vector3 end_;
    float height_;
    int count_;
    Vector3 start_{0};
    Vector3 change_{0};
};

}  // namespace Engine
