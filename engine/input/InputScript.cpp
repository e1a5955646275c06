/*
 * Turns text lines into timed input events, writes events back as text and plays them into a
 * world. Parse reads the text line by line through ParseLine, sorts the events by frame and
 * removes touches beyond the input's limit. Play hooks into the world's input phase just ahead of
 * the InputSystem and queues the events that are due, so they are applied in that same frame.
 * Format and ParseLine share the phase and key names, so a change to one side needs the same
 * change on the other.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {

// The frame limit leaves room for the frame + 1 that tap and press add, so that sum cannot wrap
// around.
constexpr std::uint64_t MAX_FRAME = 1'000'000'000;
constexpr float MAX_COORDINATE = 1e6f;
constexpr int MAX_FINGER = 1'000'000;

// Splits at spaces, tabs and carriage returns, so files with Windows line ends parse too. The
// words are views into the line and must not outlive the text behind it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be the number: "12x" stops at the x and fails, as does a value too big for
// the type. With an unsigned type "-1" fails as well, which keeps negative frames out.
template <class Number>
bool ReadNumber(std::string_view word, Number& value) {
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && stop == end;
}

// from_chars accepts "inf" and "nan" for a float, hence the finite check beside the range.
bool ReadCoordinate(std::string_view word, float& value) {
    return ReadNumber(word, value) && std::isfinite(value) && std::abs(value) <= MAX_COORDINATE;
}

bool ReadPosition(std::string_view x, std::string_view y, Vector2& position) {
    return ReadCoordinate(x, position.x) && ReadCoordinate(y, position.y);
}

bool ReadFinger(std::string_view word, int& finger) {
    return ReadNumber(word, finger) && finger >= -MAX_FINGER && finger <= MAX_FINGER;
}

std::optional<TouchPhase> PhaseNamed(std::string_view name) {
    if (name == "began")
        return TouchPhase::Began;
    if (name == "moved")
        return TouchPhase::Moved;
    if (name == "stationary")
        return TouchPhase::Stationary;
    if (name == "ended")
        return TouchPhase::Ended;
    if (name == "cancelled")
        return TouchPhase::Cancelled;
    return std::nullopt;
}

// The names must match those in PhaseNamed, or Parse could not read what Format wrote. The last
// return covers a value outside the enum.
std::string_view PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "cancelled";
}

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// KeyName takes the first entry that matches a key, so "escape" has to stand before "back": both
// are read, but "escape" is written.
constexpr NamedKey KEY_NAMES[] = {
    {"escape", KeyCode::Escape},  {"back", KeyCode::Escape},         {"space", KeyCode::Space},
    {"return", KeyCode::Return},  {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
    {"delete", KeyCode::Delete},  {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
};

std::string KeyName(KeyCode key) {
    for (const NamedKey& n : KEY_NAMES) {
        if (n.key == key)
            return std::string(n.name);
    }
    const int code = static_cast<int>(key);
    for (int digit = 0; digit <= 9; ++digit) {
        if (DigitKey(digit) == key)
            return std::string(1, static_cast<char>('0' + digit));
    }
    // The letters and F1 to F12 are reached by offset from the first of their range, so the enum
    // has to keep them consecutive. F1 + 4, for example, gives "f5".
    if (code >= static_cast<int>(KeyCode::A) && code <= static_cast<int>(KeyCode::Z))
        return std::string(1, static_cast<char>('a' + (code - static_cast<int>(KeyCode::A))));
    if (code >= static_cast<int>(KeyCode::F1) && code <= static_cast<int>(KeyCode::F12))
        return "f" + std::to_string(code - static_cast<int>(KeyCode::F1) + 1);
    return {};
}

// The shortest text that reads back as the same float.
std::string Number(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string Position(Vector2 position) {
    return Number(position.x) + " " + Number(position.y);
}

KeyCode KeyNamed(std::string_view name) {
    for (const NamedKey& n : KEY_NAMES) {
        if (n.name == name)
            return n.key;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return DigitKey(name[0] - '0');
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
    int f = 0;
    // A lone "f" was taken as the letter above; here digits must follow. "f5" gives F1 + 5 - 1,
    // while "f0", "f13" and "f5x" fall through to None, which ParseLine rejects.
    if (name.size() >= 2 && name[0] == 'f' && ReadNumber(name.substr(1), f) && f >= 1 && f <= 12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    return KeyCode::None;
}

// Drops the touch events of fingers beyond the input's limit, from their start to their end,
// as the input would; true when something was dropped.
bool DropTouchesBeyondTheLimit(std::vector<ScriptedEvent>& events) {
    // An id is in at most one of the two sets. Both are captured by reference, so their state
    // holds even if the algorithm copies the predicate, and the events must already be in frame
    // order.
    std::unordered_set<int> down;
    std::unordered_set<int> dropped;
    const auto beyond = [&](const ScriptedEvent& scripted) {
        const InputEvent& event = scripted.event;
        if (event.kind != InputEvent::Kind::Touch)
            return false;
        const bool ending =
            event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled;
        if (dropped.contains(event.id)) {
            if (ending)
                dropped.erase(event.id);
            return true;
        }
        if (ending) {
            down.erase(event.id);
        } else if (!down.contains(event.id)) {
            // With fingers 0 to 9 down, the start of finger 10 is dropped and so are its moves, up
            // to and including its end. If only the start went, a later move would begin a touch
            // midway once another finger had lifted.
            if (down.size() >= InputSystem::MAX_TOUCHES) {
                dropped.insert(event.id);
                return true;
            }
            down.insert(event.id);
        }
        return false;
    };
    return std::erase_if(events, beyond) > 0;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // The <= lets the text after the last newline count as a line, even when it is empty. For
    // "a\nb" start goes 0, 2, 4 and the loop stops, as 4 is past the size of 3.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        if (const std::size_t comment = line.find('#'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        if (!script.ParseLine(line))
            Log::Warning(std::string(source) + ":" + std::to_string(lineNumber) +
                         ": not an input event, skipped");
        start = end + 1;
    }
    // A tap or press adds its release one frame later, possibly after events that the following
    // lines place earlier, so the list needs sorting. The sort is stable because the order inside
    // a frame matters, such as a move before an end. The touch limit is checked afterwards since
    // it follows the fingers through time.
    std::stable_sort(
        script.events_.begin(), script.events_.end(),
        [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    if (DropTouchesBeyondTheLimit(script.events_))
        Log::Warning(std::string(source) + ": more than " +
                     std::to_string(InputSystem::MAX_TOUCHES) +
                     " touches at once; the further ones are skipped");
    return script;
}

// Sorts as Parse does but leaves touches beyond the limit in place; the InputSystem ignores those
// when they are played.
InputScript InputScript::FromEvents(std::vector<ScriptedEvent> events) {
    InputScript script;
    script.events_ = std::move(events);
    std::stable_sort(
        script.events_.begin(), script.events_.end(),
        [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return script;
}

// Writes a single event without a line end. Tap and press do not appear in the output, because
// they were split into two events when read: a press of escape at frame 30 comes back as "30 key
// escape down" and "31 key escape up".
std::string InputScript::Format(const ScriptedEvent& scripted) {
    const InputEvent& event = scripted.event;
    const std::string frame = std::to_string(scripted.frame) + " ";
    switch (event.kind) {
        case InputEvent::Kind::Touch:
            return frame + "touch " + std::to_string(event.id) + " " +
                   std::string(PhaseName(event.phase)) + " " + Position(event.position);
        case InputEvent::Kind::MouseButton:
            return frame + "mouse " + std::to_string(event.id) + (event.down ? " down " : " up ") +
                   Position(event.position);
        case InputEvent::Kind::MouseMove:
            return frame + "hover " + Position(event.position);
        case InputEvent::Kind::Key: {
            const std::string name = KeyName(static_cast<KeyCode>(event.id));
            if (name.empty())
                return {};
            return frame + "key " + name + (event.down ? " down" : " up");
        }
    }
    return {};
}

// A lone tap at frame 0 ends at frame 1, so the length is 2.
std::uint64_t InputScript::Length() const {
    return events_.empty() ? 0 : events_.back().frame + 1;
}

// True for blank lines too; false for anything that is not an event.
bool InputScript::ParseLine(std::string_view line) {
    const auto words = Words(line);
    if (words.empty())
        return true;
    std::uint64_t frame = 0;
    if (words.size() < 2 || !ReadNumber(words[0], frame) || frame > MAX_FRAME)
        return false;
    const std::string_view verb = words[1];
    const auto add = [&](std::uint64_t at, InputEvent event) { events_.push_back({at, event}); };
    Vector2 position;
    // The branches check the exact word count and read their values before adding anything, so a
    // rejected line leaves no half of a tap or press behind. A known verb with the wrong number of
    // words falls through to the final false.
    if (verb == "tap" && (words.size() == 4 || words.size() == 5)) {
        int finger = 0;
        if (!ReadPosition(words[2], words[3], position) ||
            (words.size() == 5 && !ReadFinger(words[4], finger)))
            return false;
        add(frame, {.kind = InputEvent::Kind::Touch,
                    .id = finger,
                    .phase = TouchPhase::Began,
                    .position = position});
        add(frame + 1, {.kind = InputEvent::Kind::Touch,
                        .id = finger,
                        .phase = TouchPhase::Ended,
                        .position = position});
        return true;
    }
    if (verb == "touch" && words.size() == 6) {
        int finger = 0;
        const auto phase = PhaseNamed(words[3]);
        if (!ReadFinger(words[2], finger) || !phase || !ReadPosition(words[4], words[5], position))
            return false;
        add(frame,
            {.kind = InputEvent::Kind::Touch, .id = finger, .phase = *phase, .position = position});
        return true;
    }
    if (verb == "mouse" && words.size() == 6) {
        int button = 0;
        const bool down = words[3] == "down";
        if (!ReadNumber(words[2], button) || button < 0 ||
            button >= InputSystem::MOUSE_BUTTON_COUNT || (!down && words[3] != "up") ||
            !ReadPosition(words[4], words[5], position))
            return false;
        add(frame, {.kind = InputEvent::Kind::MouseButton,
                    .id = button,
                    .down = down,
                    .position = position});
        return true;
    }
    if (verb == "hover" && words.size() == 4) {
        if (!ReadPosition(words[2], words[3], position))
            return false;
        add(frame, {.kind = InputEvent::Kind::MouseMove, .position = position});
        return true;
    }
    if (verb == "key" && words.size() == 4) {
        const KeyCode key = KeyNamed(words[2]);
        const std::string_view action = words[3];
        if (key == KeyCode::None || (action != "down" && action != "up" && action != "press"))
            return false;
        const int id = static_cast<int>(key);
        // Both "down" and "press" begin with the key going down; "press" then adds the release in
        // the next frame.
        add(frame, {.kind = InputEvent::Kind::Key, .id = id, .down = action != "up"});
        if (action == "press")
            add(frame + 1, {.kind = InputEvent::Kind::Key, .id = id, .down = false});
        return true;
    }
    return false;
}

// The hook works on its own copy of the events, so the script may be destroyed while it plays. The
// state is shared through a pointer because the hook needs its own id to remove itself, and that
// id is known only once AddPhaseHook has returned.
int InputScript::Play(World& world) const {
    struct Playback {
        std::vector<ScriptedEvent> events;
        std::size_t next = 0;
        std::uint64_t firstFrame = 0;
        int hook = 0;
    };
    auto playback = std::make_shared<Playback>();
    playback->events = events_;
    // Script frame 0 is the frame after the current one. Called at frame count 41, this gives 42,
    // and an event of script frame 10 is fed when the count reaches 52.
    playback->firstFrame = world.Clock().frameCount + 1;
    InputSystem& input = InputSystem::Of(world);
    World* target = &world;
    // The order is 10 below that of the InputSystem, -1010 against -1000, so the events are in the
    // queue before BeginFrame empties it. Placed after it, they would take effect a frame late.
    playback->hook = world.AddPhaseHook(
        FramePhase::Input,
        [playback, &input, target] {
            const std::uint64_t frame = target->Clock().frameCount - playback->firstFrame;
            // Feeds everything due up to this frame, in list order. QueueScripted is used because
            // Queue drops events while live input is ignored.
            while (playback->next < playback->events.size() &&
                   playback->events[playback->next].frame <= frame)
                input.QueueScripted(playback->events[playback->next++].event);
            // An empty script gets here on its first run and removes its hook without feeding
            // anything.
            if (playback->next == playback->events.size())
                target->RemovePhaseHook(playback->hook);
        },
        InputSystem::PHASE_ORDER - 10);
    return playback->hook;
}

}  // namespace Engine
