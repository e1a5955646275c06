/*
 * Each rumble request first refreshes the list of open controllers, then sends the same strength
 * to both motors of each one. No device events are needed, since controllers plugged in or removed
 * are noticed at the next request.
 */
#include "engine/platform/GamepadRumble.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {

struct GamepadRumble::Controller {
    explicit Controller(SDL_GameController* c) : handle(c) {}
    ~Controller() { SDL_GameControllerClose(handle); }
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    SDL_JoystickID Id() const {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    }

    SDL_GameController* handle;
};

GamepadRumble::GamepadRumble() = default;
// Defined here because destroying the list needs the full Controller type, which the header only
// declares.
GamepadRumble::~GamepadRumble() = default;

void GamepadRumble::OpenNewControllers() {
    // Erasing a detached controller also closes its SDL handle.
    std::erase_if(controllers_, [](const std::unique_ptr<Controller>& c) {
        return !SDL_GameControllerGetAttached(c->handle);
    });
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index))
            continue;
        // Device indexes shift as controllers come and go, while the instance id stays with one
        // connection, so open controllers are matched by id.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        const bool open = std::any_of(controllers_.begin(), controllers_.end(),
                                      [id](const auto& c) { return c->Id() == id; });
        if (open)
            continue;
        // One that fails to open is not listed, so the next request tries it again.
        if (SDL_GameController* handle = SDL_GameControllerOpen(index))
            controllers_.push_back(std::make_unique<Controller>(handle));
    }
}

int GamepadRumble::Rumble(int durationMs, int amplitude) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || durationMs <= 0 || amplitude <= 0)
        return 0;
    OpenNewControllers();
    // 1..255 spread over SDL's 16-bit motor strength (255 * 257 = 0xFFFF).
    const auto strength = static_cast<Uint16>(std::clamp(amplitude, 0, 255) * 257);
    int rumbled = 0;
    for (const auto& c : controllers_) {
        // SDL returns 0 on success; a controller without rumble support is not counted.
        if (SDL_GameControllerRumble(c->handle, strength, strength,
                                     static_cast<Uint32>(durationMs)) == 0)
            ++rumbled;
    }
    return rumbled;
}

}  // namespace Engine
