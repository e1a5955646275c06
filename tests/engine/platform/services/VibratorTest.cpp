/*
 * Checks vibration requests, from the call in game code to the rumble of a controller. Vibrate
 * clamps its values and records them with the frame number, so tests can see requests without any
 * hardware. The list keeps the newest requests while a separate count covers them all, and both
 * belong to one world. The last test attaches a virtual SDL controller to see what reaches the
 * driver.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/StateDump.h"
#include "engine/core/World.h"
#include "engine/platform/Vibrator.h"

namespace {

using Engine::Vibrator;

TEST(VibratorTest, RequestsAreRecordedClampedAndStampedWithTheFrame) {
    Engine::World world;
    Vibrator& vibrator = Vibrator::Of(world);
    struct Case {
        int duration, amplitude, recordedDuration, recordedAmplitude;
    };
    // Amplitude is held to 0..255 and duration to 0..10000 ms, so (-5, 300) is recorded as (0,
    // 255) and (20000, -1) as (10000, 0).
    const Case cases[] = {
        {40, 100, 40, 100}, {0, 0, 0, 0}, {-5, 300, 0, 255}, {20000, -1, 10000, 0}};
    for (const Case& c : cases) {
        // A tick before each request gives it a new frame number, so a stale stamp would show.
        world.Tick(0.016f);
        vibrator.Vibrate(c.duration, c.amplitude);
        const Engine::VibrationRequest& r = vibrator.Requests().back();
        EXPECT_EQ(r.durationMs, c.recordedDuration);
        EXPECT_EQ(r.amplitude, c.recordedAmplitude);
        EXPECT_EQ(r.frame, world.Clock().frameCount);
    }
    EXPECT_EQ(vibrator.RequestCount(), 4u);

    vibrator.Vibrate();
    EXPECT_EQ(vibrator.Requests().back().durationMs, Vibrator::DEFAULT_DURATION_MS);
    EXPECT_EQ(vibrator.Requests().back().amplitude, Vibrator::DEFAULT_AMPLITUDE);
}

TEST(VibratorTest, KeepsOnlyTheNewestRequestsButCountsAll) {
    Engine::World world;
    Vibrator& vibrator = Vibrator::Of(world);
    const int total = static_cast<int>(Vibrator::KEPT_REQUESTS) + 10;
    // The duration serves as a serial number: with 10 requests too many, numbers 1 to 10 are
    // dropped and 11 is the oldest left.
    for (int i = 1; i <= total; ++i)
        vibrator.Vibrate(i, 1);
    EXPECT_EQ(vibrator.Requests().size(), Vibrator::KEPT_REQUESTS);
    EXPECT_EQ(vibrator.RequestCount(), static_cast<std::uint64_t>(total));
    EXPECT_EQ(vibrator.Requests().front().durationMs, 11);
    EXPECT_EQ(vibrator.Requests().back().durationMs, total);
}

TEST(VibratorTest, StateDumpListsTheRequests) {
    Engine::World world;
    Vibrator::Of(world).Vibrate(80, 255);
    const auto dump = Engine::StateDump::Collect();
    ASSERT_TRUE(dump.contains("vibrations"));
    EXPECT_EQ(dump["vibrations"]["count"], 1);
    EXPECT_EQ(dump["vibrations"]["recent"][0]["durationMs"], 80);
    EXPECT_EQ(dump["vibrations"]["recent"][0]["amplitude"], 255);
}

TEST(VibratorTest, EachWorldStartsWithoutRequests) {
    {
        Engine::World world;
        Vibrator::Of(world).Vibrate(10, 40);
    }
    // Made after the first world is destroyed, so a count kept outside the world would show up
    // here.
    Engine::World world;
    EXPECT_EQ(Vibrator::Of(world).RequestCount(), 0u);
}

// A virtual game controller stands in for a real gamepad: the rumble reaches its driver.
struct RumbleProbe {
    // SDL calls this through a plain C function pointer, so it is static and finds its probe
    // through the userdata pointer. Returning 0 tells SDL that the rumble worked.
    static int OnRumble(void* user, Uint16 low, Uint16 high) {
        auto* probe = static_cast<RumbleProbe*>(user);
        probe->calls++;
        probe->low = low;
        probe->high = high;
        return 0;
    }
    std::atomic<int> calls{0};
    Uint16 low = 0, high = 0;
};

TEST(VibratorTest, RumblesAnAttachedGameController) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    RumbleProbe probe;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Claims the full set of axes and buttons of a standard controller.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    // SDL keeps this pointer while the device is attached, so the probe has to live until it is
    // detached.
    desc.userdata = &probe;
    desc.Rumble = &RumbleProbe::OnRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    {
        // The inner block destroys the world and its vibrator before the controller is detached
        // and SDL shuts down.
        Engine::World world;
        Vibrator& vibrator = Vibrator::Of(world);
        vibrator.Vibrate(40, 100);
        EXPECT_EQ(probe.calls.load(), 1);
        // Multiplying by 257 stretches 0..255 over SDL's 0..65535, since 255 * 257 = 65535; here
        // 100 becomes 25700 for both motors.
        EXPECT_EQ(probe.low, 100 * 257);
        EXPECT_EQ(probe.high, 100 * 257);
        vibrator.Vibrate(0, 0);  // recorded, but nothing to feel
        EXPECT_EQ(probe.calls.load(), 1);
        EXPECT_EQ(vibrator.RequestCount(), 2u);
    }
    SDL_JoystickDetachVirtual(index);
    SDL_Quit();
}

}  // namespace
