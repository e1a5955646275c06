/*
 * Keeps the caller inside Run until a frame returns false and finished has run.
 */
#include "engine/platform/FrameLoop.h"

namespace Engine::FrameLoop {

bool ReturnsBeforeTheEnd() {
    return false;
}

void Run(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
}

}  // namespace Engine::FrameLoop
