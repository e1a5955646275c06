/*
 * Translates one SDL event per call into calls on Input and keeps no state between calls. Mouse
 * positions arrive in window points and finger positions as fractions of the window, so each kind
 * has its own conversion to drawable pixels counted from the bottom, after which the origin of the
 * game's area is subtracted. Keys and mouse buttons pass through lookups that drop what the game
 * does not use. Losing the focus releases all input.
 */
#include "engine/platform/SdlInputBridge.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace Engine {
namespace {

// Scales by drawable over window size, then flips y because SDL counts from the top. With a
// 400x800 window and an 800x1600 drawable, the point (100, 200) becomes (200, 1600 - 400) = (200,
// 1200). A window side of zero takes scale 1 instead of dividing by zero.
Vector2 FromWindowPoint(float x, float y, Vector2Int window, Vector2Int drawable) {
    const float sx = window.x > 0 ? static_cast<float>(drawable.x) / window.x : 1.0f;
    const float sy = window.y > 0 ? static_cast<float>(drawable.y) / window.y : 1.0f;
    return {x * sx, static_cast<float>(drawable.y) - y * sy};
}

Vector2 FromNormalised(float x, float y, Vector2Int drawable) {
    return {x * drawable.x, (1.0f - y) * drawable.y};
}

KeyCode KeyOf(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
        return KeyCode::Escape;
    if (key == SDLK_BACKSPACE)
        return KeyCode::Backspace;
    if (key == SDLK_TAB)
        return KeyCode::Tab;
    if (key == SDLK_RETURN)
        return KeyCode::Return;
    if (key == SDLK_SPACE)
        return KeyCode::Space;
    // SDL's codes for digits and lower-case letters are their ASCII values, so the cast relies on
    // KeyCode using the same numbers for them.
    if ((key >= SDLK_0 && key <= SDLK_9) || (key >= SDLK_a && key <= SDLK_z))
        return static_cast<KeyCode>(key);
    return KeyCode::None;
}

int MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlInputBridge::Feed(const SDL_Event& event, Vector2Int window, Vector2Int drawable,
                          Vector2 gameOrigin) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also report synthetic mouse events; the finger events carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID)
                return;
            const int button = MouseButtonOf(event.button.button);
            if (button < 0)
                return;
            // Not clamped: a press left of or below the game's area gives negative coordinates.
            Input::InjectMouseButton(
                button, event.type == SDL_MOUSEBUTTONDOWN,
                FromWindowPoint(event.button.x, event.button.y, window, drawable) - gameOrigin);
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return;
            Input::InjectMouseMove(
                FromWindowPoint(event.motion.x, event.motion.y, window, drawable) - gameOrigin);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            // Finger ids start above the mouse's touch 0.
            const int finger = 1 + static_cast<int>(event.tfinger.fingerId & 0xffff);
            Input::InjectTouch(
                finger, phase,
                FromNormalised(event.tfinger.x, event.tfinger.y, drawable) - gameOrigin);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-down events; only the first one counts as a press.
            if (event.key.repeat)
                return;
            const KeyCode key = KeyOf(event.key.keysym.sym);
            if (key != KeyCode::None)
                Input::InjectKey(key, event.type == SDL_KEYDOWN);
            return;
        }
        case SDL_WINDOWEVENT:
            // A key or button let go while another window has the focus may send no release here,
            // and would otherwise stay held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Input::ReleaseAll();
            return;
        default:
            return;
    }
}

}  // namespace Engine
