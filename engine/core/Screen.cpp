/*
 * Keeps the screen size and density as state of the current world, so each world has its own
 * values. Reads work without a world, while the setters go through World::Current().
 */
#include "engine/core/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

namespace {

constexpr float DEFAULT_DPI = 160.0f;

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = DEFAULT_DPI;
};

// Before any world exists the defaults answer.
ScreenState Read() {
    World* world = World::CurrentOrNull();
    return world ? world->StateOf<ScreenState>() : ScreenState{};
}

}  // namespace

int Screen::Width() {
    return Read().width;
}

int Screen::Height() {
    return Read().height;
}

float Screen::Dpi() {
    return Read().dpi;
}

void Screen::SetSize(int width, int height) {
    ScreenState& state = World::Current().StateOf<ScreenState>();
    // SetSize(0, 720) stores 1 x 720, so a ratio of the two never divides by zero.
    state.width = std::max(1, width);
    state.height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
    // Written as a test for positive values so that NaN, which fails every comparison, also gets
    // the default.
    World::Current().StateOf<ScreenState>().dpi = dpi > 0.0f ? dpi : DEFAULT_DPI;
}

}  // namespace Engine
