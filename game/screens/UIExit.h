#pragma once

#include "game/framework/Popup.h"

namespace Tavi {

/// Asks whether to leave the game (the back key on the home screen).
class UIExit : public Popup {
public:
    void Exit();
    void Back();
    void OnBackButtonPressed() override;
};

}  // namespace Tavi
