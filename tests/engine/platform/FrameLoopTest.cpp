#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FrameLoop.h"

TEST(FrameLoop, RunsFramesUntilOneSaysStopThenFinishesOnce) {
    std::string calls;
    int frames = 0;
    Engine::FrameLoop::Run(
        [&] {
            calls += 'f';
            return ++frames < 3;
        },
        [&] { calls += 'F'; });
    EXPECT_EQ(calls, "fffF");
    // On the desktop everything has run by the time Run returns.
    EXPECT_FALSE(Engine::FrameLoop::ReturnsBeforeTheEnd());
}
