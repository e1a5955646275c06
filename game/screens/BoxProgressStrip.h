#pragma once
// The strip of six dots that counts levels toward the next cake box, shown over the gameplay
// screen while a level waits for its first tap and again on the result screen. Each dot has
// three children: [0] the empty dot, [1] the filled dot, [2] the marker of the dot in play.
// The strip is told which dot is meant; how a screen counts its dot from the profile's level
// is the screen's affair (the result screen sees the level already raised by the win).
// The strip keeps no state of its own: any copy over the same objects is the same strip.
// Without its group it shows and hides nothing.

#include <vector>

#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
class Transform;
}  // namespace Engine

namespace Tavi {

class BoxProgressStrip {
public:
    static constexpr int DOTS = 6;

    BoxProgressStrip() = default;
    BoxProgressStrip(Engine::Ref<Engine::CanvasGroup> group,
                     std::vector<Engine::Ref<Engine::Transform>> dots);
    /// A strip whose dots are the children of `dotsParent`.
    static BoxProgressStrip OfChildren(Engine::Ref<Engine::CanvasGroup> group,
                                       Engine::Transform& dotsParent);

    /// The dot of `level` within its box of six (level 1 is dot 0).
    static int DotOfLevel(int level);

    /// Dots before `current` filled, the rest empty, `current` marked.
    void ShowCounting(int current);
    /// As ShowCounting, with `current` filled as well: the cake just finished.
    void ShowFinished(int current);
    void FillDot(int dot);

    /// Activates the strip at alpha 0 and fades it in over 0.3 s after 0.4 s.
    void Show();
    /// Activates the strip and fades it in over 0.3 s at once.
    void FadeIn();
    /// Fades the strip out over 0.3 s, then deactivates it.
    void Hide();

private:
    Engine::Transform* Dot(int index) const;
    void Fade(float alpha, float delay);

    Engine::Ref<Engine::CanvasGroup> group;
    std::vector<Engine::Ref<Engine::Transform>> dots;
};

}  // namespace Tavi
