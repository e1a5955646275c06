/*
 * Checks the text form of input in both directions. Parse turns lines of frame, kind and arguments
 * into events sorted by frame, warns about lines it cannot use and follows at most ten fingers;
 * Play hands the events to a World, whose later ticks deliver them. Format writes an event as a
 * line that Parse reads back unchanged. The last test watches the InputSystem through an observer,
 * which hears of an event when it takes effect and not when it is queued.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

namespace Engine {
namespace {

TEST(InputScript, EachKindOfLineBecomesItsEvents) {
    // The first event line is for frame 3 and the next for frame 0, so the result shows the sort
    // by frame. Within one frame the order of the script holds.
    const InputScript script = InputScript::Parse(R"(
        # a comment line
        3 touch 2 moved 10.5 -4     # trailing comment
        0 tap 100 200
        1 mouse 1 down 5 6
        1 hover 7 8
        2 key escape press
        2 key 7 down
        4 tap 1 2 3
    )");
    struct Expected {
        std::uint64_t frame;
        InputEvent::Kind kind;
        int id;
        TouchPhase phase;
        bool down;
        Vector2 position;
    };
    using K = InputEvent::Kind;
    // A tap spans two frames: "0 tap 100 200" begins finger 0 on frame 0 and ends it on frame 1,
    // and an optional last number, as in "4 tap 1 2 3", picks the finger. A key press likewise
    // goes down on frame 2 and up on frame 3, while "7 down" brings no release.
    const std::vector<Expected> expected = {
        {0, K::Touch, 0, TouchPhase::Began, false, {100, 200}},
        {1, K::Touch, 0, TouchPhase::Ended, false, {100, 200}},
        {1, K::MouseButton, 1, TouchPhase::Began, true, {5, 6}},
        {1, K::MouseMove, 0, TouchPhase::Began, false, {7, 8}},
        {2, K::Key, static_cast<int>(KeyCode::Escape), TouchPhase::Began, true, {0, 0}},
        {2, K::Key, static_cast<int>(KeyCode::Alpha7), TouchPhase::Began, true, {0, 0}},
        {3, K::Touch, 2, TouchPhase::Moved, false, {10.5f, -4}},
        {3, K::Key, static_cast<int>(KeyCode::Escape), TouchPhase::Began, false, {0, 0}},
        {4, K::Touch, 3, TouchPhase::Began, false, {1, 2}},
        {5, K::Touch, 3, TouchPhase::Ended, false, {1, 2}},
    };
    const auto& events = script.Events();
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].event.kind, expected[i].kind);
        EXPECT_EQ(events[i].event.id, expected[i].id);
        // Touches carry their state in phase and the other kinds in down, so just the field that
        // counts for the kind is compared.
        if (expected[i].kind == K::Touch)
            EXPECT_EQ(events[i].event.phase, expected[i].phase);
        else
            EXPECT_EQ(events[i].event.down, expected[i].down);
        EXPECT_EQ(events[i].event.position, expected[i].position);
    }
    // The last event is the end of the second tap on frame 5, so the length is 6: it counts
    // frames, not events.
    EXPECT_EQ(script.Length(), 6u);
}

TEST(InputScript, BadLinesAreSkippedWithTheirLineNumber) {
    LogCapture log;
    const InputScript script = InputScript::Parse(
        "0 tap 1 2\n"
        "x tap 1 2\n"
        "1 touch 0 flying 1 2\n"
        "2 key nokey down\n"
        "3 tap nan 5\n"
        "4 mouse 9 down 1 1\n"
        "5 tap 1e30 1\n"
        "-1 tap 1 1\n"
        "6 key a press extra\n"
        "7 hover 3 4\r\n",
        "moves.txt");
    // Ten lines give three events, two from the tap and one from the hover, whose \r\n ending must
    // not spoil its last number. The eight lines between them cost one warning each.
    EXPECT_EQ(script.Events().size(), 3u) << "the first tap and the hover";
    EXPECT_EQ(log.Count(LogLevel::Warning), 8u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "moves.txt:2:"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "moves.txt:9:"), 1u);
}

TEST(InputScript, FingersBeyondTenAreSkippedFromTheirStartToTheirEnd) {
    LogCapture log;
    std::string text;
    // Fingers 0 to 9 fill the ten places, so 10 and 11 are refused on frame 0.
    for (int finger = 0; finger < 12; ++finger)
        text += "0 touch " + std::to_string(finger) + " began 1 1\n";
    text +=
        "1 touch 11 moved 2 2\n"  // beyond the limit: skipped
        "2 touch 11 ended 2 2\n"
        "2 touch 4 ended 1 1\n"   // frees a place
        "3 touch 11 began 5 5\n"  // the same finger again, now in the limit
        "4 tap 9 9 20\n";         // the eleventh again: skipped with its end
    const InputScript script = InputScript::Parse(text, "many.txt");
    std::vector<std::pair<std::uint64_t, int>> touches;
    for (const ScriptedEvent& e : script.Events())
        touches.emplace_back(e.frame, e.event.id);
    std::vector<std::pair<std::uint64_t, int>> expected;
    for (int finger = 0; finger < 10; ++finger)
        expected.emplace_back(0, finger);
    // Finger 4 leaves on frame 2, which makes room for 11 to begin on frame 3. That fills all ten
    // places again, so neither half of finger 20's tap appears.
    expected.insert(expected.end(), {{2, 4}, {3, 11}});
    EXPECT_EQ(touches, expected);
    // Fingers 10, 11 and 20 are all refused, yet the limit is reported once for the whole script.
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "many.txt: more than 10 touches"), 1u);
}

TEST(InputScript, PlayedEventsArriveOnTheirFrames) {
    World world;
    // One tick passes before Play, so the list below shows that script frame 0 means the first
    // tick after the call and not the first frame of the world.
    world.Tick(0.02f);
    InputScript::Parse("0 tap 10 20\n2 key 1 press\n").Play(world);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 5; ++frame) {
        world.Tick(0.02f);
        std::string line = std::to_string(frame) + ":";
        if (Input::TouchCount() > 0)
            line += Input::GetTouch(0).phase == TouchPhase::Began ? " began" : " ended";
        if (Input::GetKeyDown(KeyCode::Alpha1))
            line += " key down";
        if (Input::GetKeyUp(KeyCode::Alpha1))
            line += " key up";
        seen.push_back(line);
    }
    // The tap of frame 0 ends on 1 and the press of frame 2 lifts on 3. Frame 4 is empty because
    // an ended touch and a key-up last one frame.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"0: began", "1: ended", "2: key down", "3: key up", "4:"}));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// A recording writes its events as script lines: what it reads back must be the same events,
// positions to the bit, in the same order.
TEST(InputScriptFormat, EveryEventReadsBackAsItself) {
    using K = InputEvent::Kind;
    // Keep the frames ascending: Parse sorts by frame, and the loop below pairs events by index.
    // The touches also have to stay within the ten-finger limit, or some would be dropped on
    // reading.
    const std::vector<ScriptedEvent> events = {
        {0, {.kind = K::Touch, .id = 99, .phase = TouchPhase::Began, .position = {270, 528}}},
        {0, {.kind = K::Touch, .id = 3, .phase = TouchPhase::Moved, .position = {0.1f, -1e-7f}}},
        {1,
         {.kind = K::Touch,
          .id = -4,
          .phase = TouchPhase::Stationary,
          .position = {123.456789f, 3.40282e5f}}},
        {1, {.kind = K::Touch, .id = 5, .phase = TouchPhase::Ended, .position = {1.0f / 3, 2}}},
        {7, {.kind = K::Touch, .id = 6, .phase = TouchPhase::Cancelled, .position = {-0.0f, 9}}},
        {7, {.kind = K::MouseButton, .id = 2, .down = true, .position = {5.25f, 6}}},
        {8, {.kind = K::MouseButton, .id = 0, .down = false, .position = {5.25f, 6}}},
        {8, {.kind = K::MouseMove, .position = {17.000002f, 8}}},
        {9, {.kind = K::Key, .id = static_cast<int>(KeyCode::Escape), .down = true}},
        {9, {.kind = K::Key, .id = static_cast<int>(KeyCode::Alpha0), .down = false}},
        {10, {.kind = K::Key, .id = static_cast<int>(KeyCode::Q), .down = true}},
        {123456789, {.kind = K::Key, .id = static_cast<int>(KeyCode::F12), .down = false}},
    };
    std::string text;
    for (const ScriptedEvent& e : events)
        text += InputScript::Format(e) + "\n";
    const auto read = InputScript::Parse(text).Events();
    ASSERT_EQ(read.size(), events.size()) << text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(InputScript::Format(events[i]));
        const InputEvent& a = events[i].event;
        const InputEvent& b = read[i].event;
        EXPECT_EQ(read[i].frame, events[i].frame);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.id, a.id);
        if (a.kind == K::Touch)
            EXPECT_EQ(b.phase, a.phase);
        else
            EXPECT_EQ(b.down, a.down);
        // Comparing bits tells -0.0f from 0.0f, which are equal as floats, and shows that values
        // such as 1.0f / 3 are written with enough digits.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.position.x),
                  std::bit_cast<std::uint32_t>(a.position.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(b.position.y),
                  std::bit_cast<std::uint32_t>(a.position.y));
    }
}

// The answer for such a key is an empty string, which a caller can test for before writing a line.
TEST(InputScriptFormat, AKeyWithoutANameIsNotWritten) {
    EXPECT_EQ(InputScript::Format({0, {.kind = InputEvent::Kind::Key, .id = 400, .down = true}}),
              "");
}

// What a recording sees is what took effect: a tap's end that waits a frame is seen in that
// frame, and events queued while live input is ignored never arrive, unlike scripted ones.
TEST(InputObserver, SeesEventsInTheFrameTheyTakeEffectAndNotIgnoredLiveOnes) {
    World world;
    InputSystem& input = InputSystem::Of(world);
    std::vector<std::pair<std::uint64_t, InputEvent>> seen;
    // The frame count is read inside the callback, so each event is dated by the frame in which it
    // took effect.
    input.SetObserver(
        [&](const InputEvent& event) { seen.emplace_back(world.Clock().frameCount, event); });
    Input::InjectTouch(1, TouchPhase::Began, {10, 10});
    Input::InjectTouch(1, TouchPhase::Ended, {10, 10});
    world.Tick(0.1f);
    world.Tick(0.1f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 1u);
    EXPECT_EQ(seen[0].second.phase, TouchPhase::Began);
    EXPECT_EQ(seen[1].first, 2u);
    EXPECT_EQ(seen[1].second.phase, TouchPhase::Ended);

    input.SetLiveInputIgnored(true);
    Input::InjectTouch(2, TouchPhase::Began, {20, 20});
    input.QueueScripted(
        {.kind = InputEvent::Kind::Touch, .id = 3, .phase = TouchPhase::Began, .position = {1, 1}});
    world.Tick(0.1f);
    // The count goes from 2 to 3: finger 2 came in by the live path and is dropped, while finger 3
    // came through QueueScripted, which the switch leaves alone.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].second.id, 3);
    EXPECT_EQ(input.FindTouch(2), nullptr);
    EXPECT_NE(input.FindTouch(3), nullptr);
}

}  // namespace
}  // namespace Engine
