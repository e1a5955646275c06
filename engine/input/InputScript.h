#pragma once
// Scripted input for headless runs and tests: a text file of timed events that reach the
// engine through the same queue as the platform's. One event a line, '#' starts a comment;
// frames count from 0, the first frame after Play; positions are pixels from the
// bottom-left corner.
//
//     0   tap 270 480                  # finger 0 down, up the next frame
//     10  touch 1 began 100 200        # began, moved, stationary, ended, cancelled
//     12  touch 1 moved 140 200
//     20  mouse 0 down 50 60           # button 0 left, 1 right, 2 middle; down or up
//     21  hover 55 60                  # the mouse moves
//     30  key escape press             # down, up, or press (down, up the next frame)
//
// Keys: 0-9, a-z, escape (also back), space, return, backspace, tab, delete, up, down,
// left, right, f1-f12. A bad line is skipped with a warning naming it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

class World;

struct ScriptedEvent {
    std::uint64_t frame = 0;
    InputEvent event;
};

class InputScript {
public:
    static InputScript Parse(std::string_view text, std::string_view source = "input script");
    /// A script of events already made (a recording), put in frame order.
    static InputScript FromEvents(std::vector<ScriptedEvent> events);
    /// One line of the script for `event`, read back by Parse to the same event bit for bit;
    /// empty for a key the script has no name for.
    static std::string Format(const ScriptedEvent& event);

    /// In frame order; events of one frame keep the order of the file.
    const std::vector<ScriptedEvent>& Events() const { return events_; }
    /// The frame after the last event's.
    std::uint64_t Length() const;

    /// Feeds the events into the world's input, each at the start of its frame, even while
    /// live input is ignored. Returns the id of the phase hook that feeds them, which removes
    /// itself after the last event (World::RemovePhaseHook stops it early).
    int Play(World& world) const;

private:
    bool ParseLine(std::string_view line);

    std::vector<ScriptedEvent> events_;
};

}  // namespace Engine
