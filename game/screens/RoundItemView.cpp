/*
 * Switches one row between its states by showing and hiding the same set of marks. SetDefault
 * writes the round's name and shrinks the frame and check to nothing; Win and Lose then pick the
 * marks and can call AnimationIn to grow both back and type the result. SetNext shows the upcoming
 * round instead. Every reference is optional, and a missing one is skipped.
 */
#include "game/screens/RoundItemView.h"

#include "engine/core/Reflector.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace Tavi {

namespace {
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}
// For references to a component: the object that carries it is switched.
template <class T>
void ShowOwner(const Engine::Ref<T>& component, bool shown) {
    if (component)
        component->GetSceneObject().SetActive(shown);
}
template <class T>
void SetScale(const Engine::Ref<T>& rect, float scale) {
    if (rect)
        rect->SetLocalScale(Engine::Vector3(scale));
}
}  // namespace

void RoundItemView::SetDefault(const std::string& roundName) {
    if (nameText)
        nameText->SetText(roundName);
    SetScale(frameRT, 0.0f);
    SetScale(checkRT, 0.0f);
    SetLineFill(0.0f);
}

void RoundItemView::Win(bool playAnimation) {
    Show(checkOn, true);
    Show(winObject, true);
    Show(checkOff, false);
    Show(loseObject, false);
    ShowOwner(nextObject, false);
    if (!playAnimation) {
        // Without animation the line is full at once.
        SetLineFill(1.0f);
        return;
    }
    AnimationIn(true);
    if (lineImage) {
        // Emptied first, so the fill runs its whole length even if the line was already full.
        lineImage->SetFillAmount(0.0f);
        Engine::Tweens::Fill(*lineImage, 1.0f, animationTime);
    }
}

void RoundItemView::Lose(bool playAnimation) {
    Show(checkOff, true);
    Show(loseObject, true);
    Show(checkOn, false);
    Show(winObject, false);
    ShowOwner(nextObject, false);
    // The line stays empty for a lost round; only a win fills it.
    SetLineFill(0.0f);
    if (playAnimation)
        AnimationIn(false);
}

void RoundItemView::AnimationIn(bool win) {
    for (const auto& rect : {frameRT, checkRT}) {
        // Grows from the current scale, so the pop shows in full only after SetDefault has set it
        // to zero.
        if (rect)
            Engine::Tweens::Scale(*rect, 1.0f, animationTime).SetEase(Engine::Ease::OutBack);
    }
    if (!nameText)
        return;
    Engine::Text& label = *nameText;
    // The result is typed over the round's name. These times are fixed and do not follow
    // animationTime: typing starts at 0.6 seconds and ends at 1.6, then the label swells.
    Engine::Tweens::Type(label, win ? "WIN" : "FAIL", 1.0f)
        .SetDelay(0.6f)
        .OnComplete([label = nameText] {
            // The callback runs later and holds a Ref, which it tests before use.
            if (label)
                Engine::Tweens::Scale(label->GetTransform(), 1.15f, 0.3f)
                    .SetEase(Engine::Ease::InBack);
        });
}

void RoundItemView::SetNext() {
    Show(checkOn, false);
    Show(checkOff, false);
    Show(winObject, false);
    Show(loseObject, false);
    ShowOwner(nextObject, true);
    SetLineFill(0.0f);
    SetScale(frameRT, 1.0f);
    if (nextObject) {
        // Made transparent first, or the fade to 1 would have nothing to show.
        nextObject->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
        Engine::Tweens::Fade(*nextObject, 1.0f, 0.3f);
    }
}

void RoundItemView::SetLineFill(float amount) {
    if (lineImage)
        lineImage->SetFillAmount(amount);
}

void RoundItemView::Reflect(Engine::Reflector& r) {
    r.Field("nameText", nameText);
    r.Field("frameRT", frameRT);
    r.Field("checkRT", checkRT);
    r.Field("checkOn", checkOn);
    r.Field("checkOff", checkOff);
    r.Field("winObject", winObject);
    r.Field("loseObject", loseObject);
    r.Field("lineImage", lineImage);
    r.Field("nextObject", nextObject);
    r.Field("animationTime", animationTime);
}

}  // namespace Tavi
