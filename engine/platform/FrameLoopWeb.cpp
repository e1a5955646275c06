#include <emscripten.h>

#include <utility>

#include "engine/platform/FrameLoop.h"

namespace Engine::FrameLoop {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
};

Loop& Current() {
    static Loop loop;
    return loop;
}

void OnAnimationFrame() {
    Loop& loop = Current();
    if (loop.frame())
        return;
    emscripten_cancel_main_loop();
    // Moved out first: what `finished` does may start another loop.
    std::function<void()> finished = std::move(loop.finished);
    loop = {};
    finished();
}

}  // namespace

bool ReturnsBeforeTheEnd() {
    return true;
}

void Run(std::function<bool()> frame, std::function<void()> finished) {
    Current() = {std::move(frame), std::move(finished)};
    // 0 frames per second: the browser's own pace, requestAnimationFrame.
    emscripten_set_main_loop(&OnAnimationFrame, 0, false);
}

}  // namespace Engine::FrameLoop
