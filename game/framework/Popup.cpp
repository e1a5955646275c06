/*
 * Passes a popup's opening and closing to its animation, or reports completion to the SceneManager
 * at once when it has none. Either way the manager is expected to hear that the transition ended.
 */
#include "game/framework/Popup.h"

#include "engine/core/Reflector.h"
#include "game/framework/PopupAnimation.h"
#include "game/framework/SceneManager.h"

namespace Tavi {

void Popup::AnimateIn() {
    if (animation) {
        animation->AnimateIn();
    } else if (SceneManager* manager = SceneManager::Instance()) {
        manager->OnSceneAnimatedIn(this);
    }
}

void Popup::AnimateOut() {
    if (animation) {
        animation->AnimateOut();
    } else if (SceneManager* manager = SceneManager::Instance()) {
        manager->OnSceneAnimatedOut(this);
    }
}

void Popup::Reflect(Engine::Reflector& r) {
    // The base fields come first, followed by the popup's own.
    SceneBase::Reflect(r);
    r.Field("animation", animation);
}

void PopupTemplate::Close() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->ClosePopup();
}

}  // namespace Tavi
