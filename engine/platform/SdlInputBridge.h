#pragma once
// Turns the window's SDL events into the engine's input: the left mouse button is touch 0,
// fingers are touches, Escape (and the phone's back key) is the back key. Positions become
// drawable pixels with the origin at the bottom left corner of the area the game is drawn in.

#include "engine/core/Math.h"

union SDL_Event;

namespace Engine {

class SdlInputBridge {
public:
    /// `windowSize` in window points, `drawableSize` in pixels (they differ on high-DPI screens).
    /// `gameOrigin` is where the game's area starts in the drawable, in pixels from the bottom
    /// left (a landscape window shows the portrait game centred).
    static void Feed(const SDL_Event& event, Vector2Int windowSize, Vector2Int drawableSize,
                     Vector2 gameOrigin = Vector2(0));
};

}  // namespace Engine
