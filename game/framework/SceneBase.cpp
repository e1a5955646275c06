/*
 * Supplies the defaults for screens: Init and the back button do nothing, and both animations
 * report their end to the SceneManager within the same call, if there is one.
 */
#include "game/framework/SceneBase.h"

#include "engine/core/Reflector.h"
#include "game/framework/SceneManager.h"

namespace Tavi {

void SceneBase::Init(const std::any&) {}
void SceneBase::OnBackButtonPressed() {}

void SceneBase::AnimateIn() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->OnSceneAnimatedIn(this);
}

void SceneBase::AnimateOut() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->OnSceneAnimatedOut(this);
}

void SceneBase::Reflect(Engine::Reflector& r) {
    r.Field("aliveAfterClose", aliveAfterClose);
}

}  // namespace Tavi
