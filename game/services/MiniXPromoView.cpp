/*
 * Fills the widget from the item the manager is showing and ties its visibility to that manager's
 * video. Play() hides the popup unless an item and a prepared video are both there; otherwise it
 * fills the widgets, starts the video and reveals the popup. Playback state stays in the manager,
 * so Playing(), Stop() and Click() ask it afresh, and unset widget references are skipped.
 */
#include "game/services/MiniXPromoView.h"

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/UrlLauncher.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/services/Analytics.h"
#include "game/services/Config.h"
#include "game/services/MiniXPromoManager.h"

namespace Tavi {

namespace {
// Without an Analytics instance the event is dropped silently, so callers need no check.
void LogWithId(const std::string& event, const std::string& id) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent(event, "id", id);
}
}  // namespace

bool MiniXPromoView::Play() {
    MiniXPromoManager* manager = MiniXPromoManager::Existing();
    const MiniXPromoItem* item = manager ? manager->ShowingOne() : nullptr;
    if (!item || !manager->VideoPrepared()) {
        SetShown(false);
        return false;
    }
    // SetShown(true) comes after all of this, so that a hidden popup does not appear with an
    // earlier item's text or picture.
    if (title)
        title->SetText(item->title);
    if (incentiveText)
        incentiveText->SetText(item->incentiveText);
    if (const Config* config = Config::Existing(); config && popup)
        popup->SetSizeDelta({static_cast<float>(config->MiniXPromoWidth()),
                             static_cast<float>(config->MiniXPromoHeight())});
    if (Engine::VideoPlayer* player = manager->VideoPlayer(); player && rawImage)
        rawImage->SetTexture(player->Texture());
    manager->PlayVideo();
    LogWithId("mini_cross_show", item->id);
    SetShown(true);
    return true;
}

// Leaves the popup's visibility alone; only the manager's video is stopped.
void MiniXPromoView::Stop() {
    if (MiniXPromoManager* manager = MiniXPromoManager::Existing())
        manager->StopVideo();
}

bool MiniXPromoView::Playing() const {
    MiniXPromoManager* manager = MiniXPromoManager::Existing();
    // Tested before VideoPlayer(), which makes the player on first use: a mere query should not
    // create one while nothing is shown.
    if (!popup || !popup->GetSceneObject().ActiveInHierarchy() || !manager ||
        !manager->ShowingOne())
        return false;
    const Engine::VideoPlayer* player = manager->VideoPlayer();
    return player && player->IsPlaying();
}

void MiniXPromoView::Click() {
    const MiniXPromoManager* manager = MiniXPromoManager::Existing();
    const MiniXPromoItem* item = manager ? manager->ShowingOne() : nullptr;
    if (!item)
        return;
    Engine::UrlLauncher::Current().Open(item->storeUrl);
    LogWithId("mini_cross_clicked", item->id);
}

void MiniXPromoView::SetShown(bool shown) {
    if (popup)
        popup->GetSceneObject().SetActive(shown);
}

void MiniXPromoView::Reflect(Engine::Reflector& r) {
    r.Field("popup", popup);
    r.Field("rawImage", rawImage);
    r.Field("title", title);
    r.Field("incentiveText", incentiveText);
}

}  // namespace Tavi
