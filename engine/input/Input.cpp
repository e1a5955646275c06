/*
 * Gives game code and event sources static access to the input of the current world. A query reads
 * the state settled at the start of the frame. A feeding call only queues an event through the
 * InputSystem, so a query made right after it still returns the old answer. The calls hold no
 * state here and look the world up afresh, so they follow a change of current world.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {

InputSystem& Current() {
    return InputSystem::Of(World::Current());
}

}  // namespace

int Input::TouchCount() {
    return static_cast<int>(Current().Touches().size());
}

// Returns a copy that stays valid after the touch list changes. A bad index, negative ones
// included, costs a warning and a default Touch.
Touch Input::GetTouch(int index) {
    const auto& touches = Current().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Warning("Input: no touch at index " + std::to_string(index));
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

// The reference is to the live list, which the next input phase edits in place; copy it to keep it
// across frames.
const std::vector<Touch>& Input::Touches() {
    return Current().Touches();
}

bool Input::GetKey(KeyCode key) {
    return Current().Key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return Current().KeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return Current().KeyUp(key);
}

bool Input::GetMouseButton(int button) {
    return Current().MouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    return Current().MouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    return Current().MouseButtonUp(button);
}

Vector2 Input::MousePosition() {
    return Current().MousePosition();
}

bool Input::MouseUsed() {
    return Current().MouseUsed();
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Current().Queue(
        {.kind = InputEvent::Kind::Touch, .id = fingerId, .phase = phase, .position = position});
}

void Input::InjectMouseButton(int button, bool down, Vector2 position) {
    Current().Queue(
        {.kind = InputEvent::Kind::MouseButton, .id = button, .down = down, .position = position});
}

void Input::InjectMouseMove(Vector2 position) {
    Current().Queue({.kind = InputEvent::Kind::MouseMove, .position = position});
}

void Input::InjectKey(KeyCode key, bool down) {
    Current().Queue({.kind = InputEvent::Kind::Key, .id = static_cast<int>(key), .down = down});
}

void Input::ReleaseAll() {
    Current().QueueReleaseAll();
}

void Input::SetMouseSimulatesTouch(bool simulate) {
    Current().SetMouseSimulatesTouch(simulate);
}

}  // namespace Engine
