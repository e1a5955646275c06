#pragma once
// Rumble on every attached game controller, the desktop stand-in for a phone's vibrator.
// Does nothing unless SDL's game-controller subsystem was started by the front end.

#include <memory>
#include <vector>

namespace Engine {

class GamepadRumble {
public:
    GamepadRumble();
    ~GamepadRumble();
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;

    /// Amplitude 1..255 as on a phone. Returns how many controllers were asked to rumble.
    int Rumble(int durationMs, int amplitude);

private:
    void OpenNewControllers();

    struct Controller;
    std::vector<std::unique_ptr<Controller>> controllers_;
};

}  // namespace Engine
