/*
 * Logs the chosen star count, opens the store page for counts above 3, then swaps the rating
 * objects for the thank button and closes the popup after a delay.
 */
#include "game/screens/UIRate.h"

#include <algorithm>
#include <string>

#include "engine/core/Reflector.h"
#include "engine/ui/Button.h"
#include "game/framework/SceneManager.h"
#include "game/screens/AppLinks.h"
#include "game/services/Analytics.h"

namespace Tavi {

void UIRate::OnEnable() {
    ShowRatingControls(true);
}

void UIRate::Rate(int count) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent("rate_select_" + std::to_string(count));
    if (count > 3)
        AppLinks::Open(AppLinks::StorePage());
    ShowRatingControls(false);
    StartRoutine(CloseAfterThanks());
}

void UIRate::ShowRatingControls(bool shown) {
    // The thank button takes the opposite state, so one call swaps the two views.
    if (thankButton)
        thankButton->GetSceneObject().SetActive(!shown);
    // Entries after the third keep their state; the minimum keeps a shorter list in range.
    const std::size_t together = std::min<std::size_t>(buttons.size(), 3);
    for (std::size_t i = 0; i < together; ++i) {
        if (buttons[i])
            buttons[i]->SetActive(shown);
    }
}

Engine::Routine UIRate::CloseAfterThanks() {
    co_await Engine::WaitSeconds{THANKS_SECONDS};
    Close();
}

void UIRate::Close() {
    if (SceneManager* manager = SceneManager::Instance())
        manager->ClosePopup();
}

void UIRate::OnBackButtonPressed() {
    Close();
}

void UIRate::Reflect(Engine::Reflector& r) {
    Popup::Reflect(r);
    r.Field("thankButton", thankButton);
    r.Field("buttons", buttons);
}

}  // namespace Tavi
