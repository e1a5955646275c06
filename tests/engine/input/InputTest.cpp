/*
 * Checks live input frame by frame. Injected events wait in a queue until the next Tick turns them
 * into the touch, key and button state that the static Input calls report, so the tests inject,
 * call Frame and then read. A finger, key or button that is pressed and released before one tick
 * shows the release a frame later. The left mouse button doubles as touch 0 unless that is
 * switched off, and broken or overfull event streams are cut down to touches that make sense.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so each one starts with a fresh World and no held
// keys or fingers.
class InputTest : public ::testing::Test {
protected:
    World world;
    void Frame() { world.Tick(FRAME); }
    // Collects the phase of each listed touch with this id instead of stopping at the first.
    // Comparing with a one-element list thus also proves that the finger is listed once, and an
    // empty result means it is not listed.
    std::vector<TouchPhase> PhasesOf(int fingerId) const {
        std::vector<TouchPhase> phases;
        for (const Touch& t : Input::Touches()) {
            if (t.fingerId == fingerId)
                phases.push_back(t.phase);
        }
        return phases;
    }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesAndLeavesTheFrameAfterItEnds) {
    Input::InjectTouch(3, TouchPhase::Began, {10, 20});
    EXPECT_EQ(Input::TouchCount(), 0) << "events wait for the next frame";
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));

    Frame();
    // A held finger without a new event turns Stationary by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::InjectTouch(3, TouchPhase::Moved, {15, 20});
    Input::InjectTouch(3, TouchPhase::Moved, {18, 24});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger goes from 10, 20 through 15, 20 to 18, 24, so the delta is 8, 4 for both moves
    // together while position holds the last one.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 4)) << "moves of one frame add up";
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(18, 24));

    Input::InjectTouch(3, TouchPhase::Ended, {18, 24});
    Frame();
    EXPECT_EQ(PhasesOf(3), std::vector{TouchPhase::Ended});
    // An ended touch stays listed for one frame, so that its Ended phase can be read, and then
    // goes.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, APressAndReleaseInOneFrameAreSeenOneFrameEach) {
    // One kind of input for the shared checks below. The members are plain function pointers, so
    // the lambdas must capture nothing and reach the world through the static Input calls.
    struct Case {
        const char* name;
        void (*press)();
        void (*release)();
        bool (*down)();
        bool (*held)();
        bool (*up)();
    };
    const Case cases[] = {
        {"touch",
         [] {
             Input::InjectTouch(0, TouchPhase::Began, {5, 5});
         },
         [] {
             Input::InjectTouch(0, TouchPhase::Ended, {5, 5});
         },
         [] { return Input::TouchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began; },
         [] { return Input::TouchCount() == 1 && Input::GetTouch(0).IsDown(); },
         [] { return Input::TouchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended; }},
        {"key", [] { Input::InjectKey(KeyCode::Alpha3, true); },
         [] { Input::InjectKey(KeyCode::Alpha3, false); },
         [] { return Input::GetKeyDown(KeyCode::Alpha3); },
         [] { return Input::GetKey(KeyCode::Alpha3); },
         [] { return Input::GetKeyUp(KeyCode::Alpha3); }},
        {"right button",
         [] {
             Input::InjectMouseButton(1, true, {1, 1});
         },
         [] {
             Input::InjectMouseButton(1, false, {1, 1});
         },
         [] { return Input::GetMouseButtonDown(1); }, [] { return Input::GetMouseButton(1); },
         [] { return Input::GetMouseButtonUp(1); }},
        {"left button",
         [] {
             Input::InjectMouseButton(0, true, {1, 1});
         },
         [] {
             Input::InjectMouseButton(0, false, {1, 1});
         },
         [] { return Input::GetMouseButtonDown(0); }, [] { return Input::GetMouseButton(0); },
         [] { return Input::GetMouseButtonUp(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        // Both events are queued before the same tick. The release has to wait a frame, or a quick
        // tap would show down and up at once or not be seen at all.
        c.release();
        Frame();
        EXPECT_TRUE(c.down());
        EXPECT_TRUE(c.held());
        EXPECT_FALSE(c.up());
        Frame();
        EXPECT_FALSE(c.down());
        EXPECT_FALSE(c.held());
        EXPECT_TRUE(c.up());
        // This third frame also clears the ended state before the next case, which runs in the
        // same World.
        Frame();
        EXPECT_FALSE(c.up());
    }
}

TEST_F(InputTest, TheLeftMouseButtonIsTouchZeroAndItsDragsAreMoves) {
    Input::InjectMouseButton(0, true, {100, 200});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // The button is still held, so the mouse move becomes a drag of touch 0, with a delta of 10,
    // -10 from 100, 200 to 110, 190.
    Input::InjectMouseMove({110, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::MousePosition(), Vector2(110, 190));

    Input::InjectMouseButton(0, false, {110, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // The ended touch leaves in this tick, so a count of 0 shows that a mouse move with no button
    // held starts no touch.
    Input::InjectMouseMove({50, 50});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "hovering is not touching";
    EXPECT_EQ(Input::MousePosition(), Vector2(50, 50));
}

TEST_F(InputTest, WithoutTouchSimulationTheMouseIsOnlyAMouse) {
    // This turns off just the touch made from the left button; the button and the mouse position
    // still report.
    Input::SetMouseSimulatesTouch(false);
    Input::InjectMouseButton(0, true, {1, 2});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(1, 2));
}

TEST_F(InputTest, TouchesStayInTheOrderTheyBeganAndEndWithoutRenumbering) {
    Input::InjectTouch(7, TouchPhase::Began, {1, 1});
    Input::InjectTouch(2, TouchPhase::Began, {2, 2});
    Frame();
    // Finger 7 keeps its place while it is Ended, so with finger 5 added there are three touches
    // for one frame. After that 2 and 5 each move down one index, which is why code that follows a
    // finger must keep its fingerId and not its index.
    Input::InjectTouch(7, TouchPhase::Ended, {1, 1});
    Input::InjectTouch(5, TouchPhase::Began, {3, 3});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2) << "the oldest remaining finger is first";
    EXPECT_EQ(Input::GetTouch(1).fingerId, 5);
}

TEST_F(InputTest, BrokenEventStreamsDegradeToSoundTouches) {
    LogCapture capture;
    Input::InjectTouch(4, TouchPhase::Ended, {0, 0});
    Input::InjectTouch(6, TouchPhase::Moved, {9, 9});
    // The cast makes a code that is no known key, which is answered with one warning.
    Input::InjectKey(static_cast<KeyCode>(9999), true);
    Frame();
    EXPECT_EQ(PhasesOf(4), std::vector<TouchPhase>{}) << "an end without a start ends nothing";
    EXPECT_EQ(PhasesOf(6), std::vector{TouchPhase::Began}) << "a move without a start starts";
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "unknown key code"), 1u);

    // An index past the end gives a touch that is not down, together with a warning, so the caller
    // still gets a value it can read.
    const Touch none = Input::GetTouch(5);
    EXPECT_FALSE(none.IsDown());
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "no touch at index 5"), 1u);
}

TEST_F(InputTest, AtMostTenFingersAreFollowedAndTheFurtherOnesAreDropped) {
    LogCapture capture;
    // Fingers 0 to 9 take the places in order, and the other 990 share a single warning.
    for (int finger = 0; finger < 1000; ++finger)
        Input::InjectTouch(finger, TouchPhase::Began, {1, 1});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 10);
    EXPECT_EQ(Input::GetTouch(9).fingerId, 9);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "more than 10 touches"), 1u);

    // All ten places are still taken when this move arrives, so it starts nothing, although a move
    // without a start does begin a touch when there is room.
    Input::InjectTouch(500, TouchPhase::Moved, {2, 2});
    Input::InjectTouch(3, TouchPhase::Ended, {1, 1});
    Frame();
    EXPECT_EQ(PhasesOf(500), std::vector<TouchPhase>{}) << "nothing waits for a free place";
    EXPECT_EQ(PhasesOf(3), std::vector{TouchPhase::Ended});
    // Finger 3 was still listed as Ended in the frame before. Its place is free by this tick, so
    // 700 fits, the count is ten again and no second warning appears.
    Input::InjectTouch(700, TouchPhase::Began, {4, 4});
    Frame();
    EXPECT_EQ(PhasesOf(700), std::vector{TouchPhase::Began}) << "the lifted finger's place";
    EXPECT_EQ(Input::TouchCount(), 10);
    EXPECT_EQ(capture.CountContaining(LogLevel::Warning, "more than 10 touches"), 1u);
}

TEST_F(InputTest, ATouchIdReusedRightAfterItsEndStartsAFreshTouchNextFrame) {
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, {1, 1});
    // The end and the new start of one id are queued together. The start waits a frame, so the end
    // is not lost and 8, 8 belongs to a new touch instead of a move of the old one.
    Input::InjectTouch(0, TouchPhase::Began, {8, 8});
    Frame();
    EXPECT_EQ(PhasesOf(0), std::vector{TouchPhase::Ended});
    Frame();
    EXPECT_EQ(PhasesOf(0), std::vector{TouchPhase::Began});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(8, 8));
}

TEST_F(InputTest, ReleaseAllCancelsFingersAndLiftsKeys) {
    Input::InjectTouch(1, TouchPhase::Began, {1, 1});
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    Frame();
    Input::ReleaseAll();
    Frame();
    // The phase is Cancelled and not Ended, so code can tell an interrupted finger from a lifted
    // one.
    EXPECT_EQ(PhasesOf(1), std::vector{TouchPhase::Cancelled});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

// Notes the digits that go down, in ascending order within a frame, and answers Escape by
// injecting a 9 from inside Update. That gives the test an event queued in the middle of a frame.
struct KeyReader : Behaviour {
    std::vector<int> digitsDown;
    void Update() override {
        for (int k = 0; k <= 9; ++k) {
            if (Input::GetKeyDown(DigitKey(k)))
                digitsDown.push_back(k);
        }
        if (Input::GetKeyDown(KeyCode::Escape))
            Input::InjectKey(KeyCode::Alpha9, true);
    }
};

TEST_F(InputTest, ComponentsSeeThisFramesKeysAndWhatTheyFeedArrivesNextFrame) {
    auto* reader = SceneObject::Create("reader")->AddComponent<KeyReader>();
    Input::InjectKey(KeyCode::Alpha1, true);
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    // The 9 is injected after this frame's input was taken in, so 1 stands alone. In the next
    // frame 1 is held but no longer newly down, so 9 is the one digit added.
    EXPECT_EQ(reader->digitsDown, std::vector{1});
    Frame();
    EXPECT_EQ(reader->digitsDown, (std::vector{1, 9}));
    // The digits run from 0 to 9, and the next value up gives None instead of some neighbouring
    // key.
    EXPECT_EQ(DigitKey(10), KeyCode::None);
}

}  // namespace
}  // namespace Engine
