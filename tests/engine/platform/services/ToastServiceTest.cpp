/*
 * Checks short on-screen messages: how long each stays, how they queue, what is recorded and how
 * they fade. Show adds a message, and ticking the world moves the current one along until the next
 * takes its place. The fixture gives each test a new world, and RunSeconds stands in for the
 * passing of time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/ToastService.h"

namespace {

using Engine::ToastLength;
using Engine::ToastService;

class ToastServiceTest : public ::testing::Test {
protected:
    // The small margin keeps rounding in t from adding a tick: 0.3 s at a step of 0.1 gives three
    // ticks, even if the sum lands just below 0.3.
    void RunSeconds(float seconds, float step = 0.1f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step)
            world.Tick(step);
    }

    Engine::World world;
    // Must stay below world, as members are initialised in the order they are declared.
    ToastService& toasts = ToastService::Of(world);
};

TEST_F(ToastServiceTest, ShortAndLongToastsLastTheirTimes) {
    struct Case {
        ToastLength length;
        float seconds;
    };
    for (const Case c : {Case{ToastLength::Short, ToastService::SHORT_SECONDS},
                         Case{ToastLength::Long, ToastService::LONG_SECONDS}}) {
        toasts.Show("Video ads are not available. Please try again later", c.length);
        // Stops 0.2 s before the end, and the 0.3 s below then goes 0.1 s past it, so both checks
        // stand clear of the exact moment.
        RunSeconds(c.seconds - 0.2f);
        EXPECT_EQ(toasts.CurrentText(), "Video ads are not available. Please try again later");
        RunSeconds(0.3f);
        EXPECT_FALSE(toasts.IsShowing());
        EXPECT_EQ(toasts.CurrentText(), "");
    }
}

TEST_F(ToastServiceTest, ToastsQueueOneAfterAnother) {
    toasts.Show("first");
    toasts.Show("second");
    EXPECT_EQ(toasts.CurrentText(), "first");
    // One step beyond the duration, enough to end the first toast and bring up the second.
    RunSeconds(ToastService::SHORT_SECONDS + 0.05f, 0.05f);
    EXPECT_EQ(toasts.CurrentText(), "second");
    RunSeconds(ToastService::SHORT_SECONDS + 0.05f, 0.05f);
    EXPECT_FALSE(toasts.IsShowing());
    EXPECT_EQ(toasts.History(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(ToastServiceTest, RealTimeKeepsToastsMovingWhileTheGameIsPaused) {
    // With the time scale at 0, game time stands still while the ticks still carry real time.
    world.Clock().timeScale = 0.0f;
    toasts.Show("paused");
    RunSeconds(ToastService::SHORT_SECONDS + 0.2f);
    EXPECT_FALSE(toasts.IsShowing());
}

TEST_F(ToastServiceTest, FloodIsCappedButEveryRequestIsRecorded) {
    for (int i = 0; i < 20; ++i)
        toasts.Show("toast " + std::to_string(i));
    toasts.Show("");
    // The empty text leaves no record, so 20 remain.
    EXPECT_EQ(toasts.History().size(), 20u);
    int shown = 0;
    std::string last;
    for (int frame = 0; frame < 1000 && toasts.IsShowing(); ++frame) {
        // The texts all differ, so a change of text marks a new toast. The frame limit ends the
        // loop even if the queue never empties.
        if (toasts.CurrentText() != last) {
            last = toasts.CurrentText();
            ++shown;
        }
        world.Tick(0.1f);
    }
    // One toast is on screen while MAX_WAITING wait; the rest of the flood is dropped.
    EXPECT_EQ(shown, static_cast<int>(ToastService::MAX_WAITING) + 1);
}

TEST_F(ToastServiceTest, PresenterDrawsEveryVisibleFrameWithFades) {
    std::vector<Engine::ToastView> drawn;
    toasts.SetPresenter([&](const Engine::ToastView& v) { drawn.push_back(v); });
    world.Tick(0.05f);
    // With nothing to show, the presenter is not called.
    EXPECT_TRUE(drawn.empty());

    toasts.Show("hello", ToastLength::Short);
    RunSeconds(ToastService::SHORT_SECONDS + 0.2f, 0.05f);
    ASSERT_GT(drawn.size(), 30u);
    for (const auto& v : drawn) {
        EXPECT_EQ(v.text, "hello");
        EXPECT_GE(v.alpha, 0.0f);
        EXPECT_LE(v.alpha, 1.0f);
    }
    // The first frame is still fading in, the middle one is fully opaque and the last is fading
    // out.
    EXPECT_LT(drawn.front().alpha, 1.0f);
    EXPECT_FLOAT_EQ(drawn[drawn.size() / 2].alpha, 1.0f);
    EXPECT_LT(drawn.back().alpha, 1.0f);
}

TEST_F(ToastServiceTest, StateDumpShowsCurrentAndHistory) {
    toasts.Show("saved");
    const auto dump = Engine::StateDump::Collect();
    EXPECT_EQ(dump["toasts"]["current"], "saved");
    EXPECT_EQ(dump["toasts"]["history"][0], "saved");
}

}  // namespace
