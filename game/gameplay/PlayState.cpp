#include "game/gameplay/PlayState.h"

#include "game/gameplay/Gameplay.h"

namespace Tavi {

void PlayState::Enter() {
    DriveLevel();
}

void PlayState::Execute() {
    DriveLevel();
}

void PlayState::Exit() {}

void PlayState::DriveLevel() {}

}  // namespace Tavi
