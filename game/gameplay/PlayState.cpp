#include "game/gameplay/PlayState.h"

#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Level.h"

namespace Tavi {

void PlayState::Enter() {
    DriveLevel();
}

void PlayState::Execute() {
    DriveLevel();
}

void PlayState::Exit() {}

void PlayState::DriveLevel() {
    if (Level* level = gameplay.Level())
        level->DoFrame();
}

}  // namespace Tavi
