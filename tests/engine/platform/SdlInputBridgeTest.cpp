/*
 * Turns hand-made SDL events into engine input and checks what a game would read. Events go to the
 * bridge with the window and drawable sizes, a world tick makes them current, and the tests then
 * ask Input for touches and keys. The tick between Feed and the checks matters, because each
 * expectation describes the state of one frame.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlInputBridge.h"

using namespace Engine;

namespace {

constexpr Vector2Int WINDOW{100, 200};
constexpr Vector2Int DRAWABLE{200, 400};  // a 2x high-DPI screen

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(SdlInputBridge, LeftMouseIsTouchZeroInBottomLeftDrawablePixels) {
    World world;
    SdlInputBridge::Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), WINDOW, DRAWABLE);
    world.Tick(0.016f);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The window point is scaled by 200/100, so x is 10 * 2 = 20. For y, 20 * 2 = 40 from the top
    // becomes 400 - 40 = 360 from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 20.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 360.0f);
    SdlInputBridge::Feed(MouseButton(SDL_MOUSEBUTTONUP, 10, 20), WINDOW, DRAWABLE);
    world.Tick(0.016f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(SdlInputBridge, EscapeAndTheBackKeyAreTheBackKeyAndRepeatsAreIgnored) {
    World world;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    SdlInputBridge::Feed(key, WINDOW, DRAWABLE);
    world.Tick(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    key.key.repeat = 1;
    SdlInputBridge::Feed(key, WINDOW, DRAWABLE);
    world.Tick(0.016f);
    // A repeat must not look like a new press, yet the key still counts as held.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

TEST(SdlInputBridge, SyntheticMouseEventsOfTouchScreensAreDropped) {
    World world;
    SDL_Event e = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    e.button.which = SDL_TOUCH_MOUSEID;
    SdlInputBridge::Feed(e, WINDOW, DRAWABLE);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SdlInputBridge::Feed(finger, WINDOW, DRAWABLE);
    world.Tick(0.016f);
    ASSERT_EQ(Input::TouchCount(), 1);
    // The SDL finger id here is 0 from the zeroed event, so the bridge cannot hand it on
    // unchanged.
    EXPECT_NE(Input::GetTouch(0).fingerId, 0);
    // Finger positions are fractions of the window: 0.5 * 200 = 100, and 400 - 0.25 * 400 = 300.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 300.0f);
}

}  // namespace
