/*
 * Declares a row whose owner names it with SetDefault and then reports the round through Win, Lose
 * or SetNext.
 */
#pragma once
// One row of a list of rounds: won, lost, or the one coming next.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Tavi {

class RoundItemView : public Engine::Behaviour {
public:
    void SetDefault(const std::string& roundName);
    void Win(bool playAnimation);
    void Lose(bool playAnimation);
    void AnimationIn(bool win);
    void SetNext();
    void Reflect(Engine::Reflector& r) override;

    // Holds the round's name until AnimationIn types the result over it.
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Engine::RectTransform> frameRT;
    Engine::Ref<Engine::RectTransform> checkRT;
    Engine::Ref<Engine::SceneObject> checkOn;
    Engine::Ref<Engine::SceneObject> checkOff;
    Engine::Ref<Engine::SceneObject> winObject;
    Engine::Ref<Engine::SceneObject> loseObject;
    Engine::Ref<Engine::Image> lineImage;
    // An Image, not a plain object like the other marks, because SetNext fades it in.
    Engine::Ref<Engine::Image> nextObject;
    // Seconds for the frame, the check and the line; the label has its own times.
    float animationTime = 0.7f;

private:
    void SetLineFill(float amount);
};

}  // namespace Tavi
