/*
 * Writes the profile's level and the one after it beside a fill bar. Enabling the object sets the
 * bar back to empty, so progress has to be given after that.
 */
#include "game/screens/UIProgress.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflector.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/economy/Profile.h"

namespace Tavi {

void UIProgress::OnEnable() {
    const Profile* profile = Profile::Instance();
    const int level = profile ? profile->Level() : 1;
    if (leftText)
        leftText->SetText(std::to_string(level));
    if (rightText)
        rightText->SetText(std::to_string(Engine::Mathf::AddSaturated(level, 1)));
    SetBarWidth(0.0f);
}

void UIProgress::SetProgress(float percent) {
    // From 0.99 up the bar keeps its last width and the right image takes the fill's color
    // instead. Below that the width is scaled: 0.5 gives 0.5 * 280 = 140 units.
    if (percent >= 0.99f) {
        if (rightImage && fillImage)
            rightImage->SetColor(fillImage->GetColor());
        return;
    }
    SetBarWidth(percent * FULL_WIDTH);
}

void UIProgress::SetBarWidth(float width) {
    if (fillRT)
        fillRT->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, width);
}

void UIProgress::Hide() {
    if (!canvasGroup) {
        GetSceneObject().SetActive(false);
        return;
    }
    Engine::Tweens::Fade(*canvasGroup, 0.0f, 0.5f)
        .OnComplete([self = Engine::Ref<UIProgress>(this)] {
            // The fade takes half a second and the component may be gone by its end, hence the
            // checked Ref.
            if (self)
                self->GetSceneObject().SetActive(false);
        });
}

void UIProgress::Reflect(Engine::Reflector& r) {
    r.Field("leftText", leftText);
    r.Field("rightText", rightText);
    r.Field("fillImage", fillImage);
    r.Field("rightImage", rightImage);
    r.Field("fillRT", fillRT);
    r.Field("canvasGroup", canvasGroup);
}

}  // namespace Tavi
