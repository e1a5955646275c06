/*
 * Quits the game's world when Exit is called, while Back and the back key only close the popup.
 */
#include "game/screens/UIExit.h"

#include "engine/core/World.h"
#include "game/framework/SceneManager.h"

namespace Tavi {

void UIExit::Exit() {
    GetSceneObject().GetWorld().Quit();
}

void UIExit::Back() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->ClosePopup();
}

void UIExit::OnBackButtonPressed() {
    Back();
}

}  // namespace Tavi
