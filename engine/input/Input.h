#pragma once
// Touches, mouse and keys of the current world as game code reads them, and the one door
// through which the platform layer, input scripts and bots feed events. Events fed during a
// frame take effect at the start of the next one, first for the UI, then for the game.

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine {

class Input {
public:
    static int TouchCount();
    /// The index-th touch, oldest first; a cancelled empty touch when out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    /// 0 left (the same pointer as touch 0), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pixels from the bottom-left corner.
    static Vector2 MousePosition();
    /// Whether a mouse has moved or clicked in this world (a player at a desktop).
    static bool MouseUsed();

    // Feeding. Positions are pixels from the bottom-left corner, y up.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void InjectMouseButton(int button, bool down, Vector2 position);
    static void InjectMouseMove(Vector2 position);
    static void InjectKey(KeyCode key, bool down);
    /// Lifts every finger, key and button that is down (focus lost, app paused).
    static void ReleaseAll();
    static void SetMouseSimulatesTouch(bool simulate);
};

}  // namespace Engine
