/*
 * Draws progress as a row of dots and fades the row in and out. Each dot's state is made by
 * switching its children on or off, and the fades share one canvas group, so a new fade first
 * stops the old one. Missing dots, children or group are skipped.
 */
#include "game/screens/BoxProgressStrip.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace Tavi {

namespace {

// Child positions inside a dot; the dot's hierarchy must keep this order.
constexpr int EMPTY = 0;
constexpr int FILLED = 1;
constexpr int MARKER = 2;
constexpr float FADE_SECONDS = 0.3f;
constexpr float SHOW_DELAY = 0.4f;

void ShowChild(Engine::Transform& dot, int child, bool shown) {
    if (child < dot.ChildCount())
        dot.GetChild(child)->GetSceneObject().SetActive(shown);
}

}  // namespace

BoxProgressStrip::BoxProgressStrip(Engine::Ref<Engine::CanvasGroup> group,
                                   std::vector<Engine::Ref<Engine::Transform>> dots)
    : group(std::move(group)), dots(std::move(dots)) {}

BoxProgressStrip BoxProgressStrip::OfChildren(Engine::Ref<Engine::CanvasGroup> group,
                                              Engine::Transform& dotsParent) {
    std::vector<Engine::Ref<Engine::Transform>> dots;
    for (int i = 0; i < dotsParent.ChildCount(); ++i)
        dots.emplace_back(dotsParent.GetChild(i));
    return BoxProgressStrip(std::move(group), std::move(dots));
}

// Levels count from 1, so level 1 gives dot 0. Adding DOTS before the second remainder keeps the
// result from going negative: level 0 gives the last dot.
int BoxProgressStrip::DotOfLevel(int level) {
    return ((level - 1) % DOTS + DOTS) % DOTS;
}

Engine::Transform* BoxProgressStrip::Dot(int index) const {
    if (index < 0 || index >= static_cast<int>(dots.size()))
        return nullptr;
    return dots[static_cast<std::size_t>(index)].Get();
}

// With current 1, dot 0 is filled, dot 1 is empty with the marker, and later dots are empty.
void BoxProgressStrip::ShowCounting(int current) {
    for (int i = 0; i < DOTS; ++i) {
        if (Engine::Transform* dot = Dot(i)) {
            ShowChild(*dot, EMPTY, i >= current);
            ShowChild(*dot, FILLED, i < current);
            ShowChild(*dot, MARKER, i == current);
        }
    }
}

// The current dot ends up filled and keeps its marker.
void BoxProgressStrip::ShowFinished(int current) {
    ShowCounting(current);
    FillDot(current);
}

void BoxProgressStrip::FillDot(int index) {
    if (Engine::Transform* dot = Dot(index)) {
        ShowChild(*dot, EMPTY, false);
        ShowChild(*dot, FILLED, true);
    }
}

void BoxProgressStrip::Show() {
    if (!group)
        return;
    // Starts from invisible, whereas FadeIn continues from the present alpha.
    group->SetAlpha(0.0f);
    Fade(1.0f, SHOW_DELAY);
}

void BoxProgressStrip::FadeIn() {
    Fade(1.0f, 0.0f);
}

void BoxProgressStrip::Fade(float alpha, float delay) {
    if (!group)
        return;
    // A fade left over from Hide must go first, as its completion would switch the group off
    // again.
    Engine::Tweens::Kill(group);
    group->GetSceneObject().SetActive(true);
    Engine::Tweens::Fade(*group, alpha, FADE_SECONDS).SetDelay(delay);
}

void BoxProgressStrip::Hide() {
    if (!group)
        return;
    Engine::Tweens::Kill(group);
    // The object is switched off only once the fade has ended, so it stays visible until then.
    Engine::Tweens::Fade(*group, 0.0f, FADE_SECONDS).OnComplete([strip = group] {
        if (strip)
            strip->GetSceneObject().SetActive(false);
    });
}

}  // namespace Tavi
