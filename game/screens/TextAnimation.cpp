#include "game/screens/TextAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tavi {

void TextAnimation::OnEnable() {
    // Enabling again must not stack a second breathing on the first.
    tween.Kill();
    tween = Engine::Tweens::Sequence()
                .Append(Engine::Tweens::Scale(GetTransform(), 1.02f, 0.5f))
                .Append(Engine::Tweens::Scale(GetTransform(), 1.0f, 0.5f))
                .SetTarget(&GetTransform())
                .SetLoops(-1);
}

void TextAnimation::OnDestroy() {
    tween.Kill();
}

}  // namespace Tavi
