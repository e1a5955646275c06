#pragma once
// Asks for a rating of one to five stars; four or five open the store page. Thanks the
// player and closes itself a second later.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/framework/Popup.h"

namespace Engine {
class Button;
}

namespace Tavi {

class UIRate : public Popup {
public:
    static constexpr float THANKS_SECONDS = 1.0f;

    void Rate(int count);
    void Close();
    void OnBackButtonPressed() override;
    void Reflect(Engine::Reflector& r) override;

    Engine::Ref<Engine::Button> thankButton;
    std::vector<Engine::Ref<Engine::SceneObject>> buttons;

protected:
    void OnEnable() override;

private:
    void ShowRatingControls(bool shown);
    Engine::Routine CloseAfterThanks();
};

}  // namespace Tavi
