/*
 * Keeps interstitials off from Enter to Exit and drives the level in between, skipping whichever
 * of the two is absent.
 */
#include "game/gameplay/PlayState.h"

#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Level.h"
#include "game/services/Ads.h"

namespace Tavi {

namespace {
void AllowInterstitials(bool allowed) {
    if (Ads* ads = Ads::Instance())
        ads->SetInterstitialAllowed(allowed);
}
}  // namespace

void PlayState::Enter() {
    AllowInterstitials(false);
    // Drives a frame at once instead of waiting for the first Execute.
    DriveLevel();
}

void PlayState::Execute() {
    DriveLevel();
}

void PlayState::Exit() {
    AllowInterstitials(true);
}

void PlayState::DriveLevel() {
    if (Level* level = gameplay.Level())
        level->DoFrame();
}

}  // namespace Tavi
