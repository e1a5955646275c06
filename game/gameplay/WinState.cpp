/*
 * Settles a won level and opens the result screen. For a first play it reports and rewards the
 * finished level, then moves the profile on to the next one, then opens the result. Each service
 * is looked up on its own, so a missing one skips only its own part.
 */
#include "game/gameplay/WinState.h"

#include <string>

#include "engine/core/Math.h"
#include "game/audio/SoundManager.h"
#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/framework/Preference.h"
#include "game/framework/SceneManager.h"
#include "game/framework/Utils.h"
#include "game/gameplay/Gameplay.h"
#include "game/services/Analytics.h"

namespace Tavi {

void WinState::Enter() {
    // A replay's win earns nothing and moves nobody on: it only shows the result again.
    if (gameplay.IsReplay()) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySFX("success");
        OpenResult();
        return;
    }
    Profile* profile = Profile::Instance();
    Statistics* statistics = Statistics::Instance();
    // Read once, before the profile moves on: with level 7, the event is level_7_complete, the key
    // is collected for 7, and 8 is stored. Without a profile, level 1 is assumed.
    const int level = profile ? profile->Level() : 1;
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent("level_" + std::to_string(level) + "_complete");
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX("success");
    if (statistics) {
        statistics->CollectKey(level);
        // The saturated sum stops at the largest value instead of wrapping to a negative count.
        statistics->SetPlayCount(Engine::Mathf::AddSaturated(statistics->PlayCount(), 1));
    }
    if (profile) {
        profile->SetLevel(Engine::Mathf::AddSaturated(level, 1));
        profile->SetKeyAmount(
            Engine::Mathf::AddSaturated(profile->KeyAmount(), gameplay.KeyAmount()));
    }
    // Opened after the new level and key amount are set, so the result screen can already read
    // them.
    OpenResult();
    const Preference* preference = Preference::Instance();
    if (preference && preference->VibrationOn()) {
        if (Utils* utils = Utils::Instance())
            utils->VibrateMedium();
    }
}

void WinState::OpenResult() {
    if (SceneManager* manager = SceneManager::Instance()) {
        manager->CloseScene(SceneID::Home);
        // Additive, so the result screen opens over the gameplay scene instead of replacing it.
        manager->OpenScene(SceneID::Result, true, SceneOpenType::Additive);
    }
}

}  // namespace Tavi
