#pragma once
// Who calls the game's frames: the desktop loops until the run ends; a browser calls one frame
// per animation frame and gets its thread back in between.

#include <functional>

namespace Engine::FrameLoop {

/// True where Run returns before the frames have run (the caller's state must outlive it).
bool ReturnsBeforeTheEnd();

/// Calls `frame` until it returns false, then `finished` once.
void Run(std::function<bool()> frame, std::function<void()> finished);

}  // namespace Engine::FrameLoop
