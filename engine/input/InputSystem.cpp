/*
 * Keeps the touches, keys and mouse buttons of a world and changes them once per frame from a
 * queue of events. Of hooks BeginFrame into the world's input phase; BeginFrame clears the marks
 * of the previous frame, then hands the queued events in order to Apply. An apply method returns
 * false when its finger, key or button has already changed in a way that must stay visible for
 * this frame, and the event then goes back into the queue. True means the event is finished with,
 * even if it was ignored.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// The hook keeps a reference to this state, so the state must not move while the hook exists. The
// flag keeps later calls from adding a second hook, which would run BeginFrame twice a frame.
InputSystem& InputSystem::Of(World& world) {
    InputSystem& input = world.StateOf<InputSystem>();
    if (!input.hooked_) {
        input.hooked_ = true;
        world.AddPhaseHook(
            FramePhase::Input, [&input] { input.BeginFrame(); }, PHASE_ORDER);
    }
    return input;
}

void InputSystem::Queue(const InputEvent& event) {
    if (!liveIgnored_)
        queue_.push_back(event);
}

void InputSystem::QueueScripted(const InputEvent& event) {
    queue_.push_back(event);
}

// Goes through Queue, so it adds nothing while live input is ignored, and the state itself changes
// at the next input phase. A left button that plays a touch is not in buttonsHeld_; the touch loop
// releases it. Positions are the last known ones, so a release moves nothing.
void InputSystem::QueueReleaseAll() {
    for (const Touch& touch : touches_) {
        if (touch.IsDown())
            Queue({.kind = InputEvent::Kind::Touch,
                   .id = touch.fingerId,
                   .phase = TouchPhase::Cancelled,
                   .position = touch.position});
    }
    for (int key = 0; key < KEY_CODE_COUNT; ++key) {
        if (keysHeld_.test(static_cast<std::size_t>(key)))
            Queue({.kind = InputEvent::Kind::Key, .id = key, .down = false});
    }
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
        if (buttonsHeld_.test(static_cast<std::size_t>(button)))
            Queue({.kind = InputEvent::Kind::MouseButton,
                   .id = button,
                   .down = false,
                   .position = mousePosition_});
    }
}

void InputSystem::StartFrame() {
    // A touch that ended stays listed for the rest of its frame so that game code can see the end,
    // and goes here. The held bits are left alone; only the marks of change last a single frame.
    std::erase_if(touches_, [](const Touch& t) { return !t.IsDown(); });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0);
    }
    keysDown_.reset();
    keysUp_.reset();
    keysChanged_.reset();
    buttonsDown_.reset();
    buttonsUp_.reset();
    buttonsChanged_.reset();
}

void InputSystem::BeginFrame() {
    StartFrame();
    std::deque<InputEvent> events = std::move(queue_);
    queue_.clear();

    // Once one event of a finger, key or button waits, the later ones wait behind it.
    std::unordered_set<std::int64_t> waitingSources;
    std::deque<InputEvent> waiting;
    for (const InputEvent& event : events) {
        const std::int64_t source = SourceOf(event);
        // A waiting source skips Apply altogether. For began, ended, began of one finger in a
        // frame, the end has to wait; if the second start were applied now, it would count as a
        // move of the first touch and the second tap would be lost.
        if (waitingSources.contains(source) || !Apply(event)) {
            waitingSources.insert(source);
            waiting.push_back(event);
        } else if (observer_) {
            observer_(event);
        }
    }
    queue_ = std::move(waiting);
}

// Packs kind and id into one number: key 27 has kind 3 and gives (3 << 32) | 27. The unsigned cast
// keeps a negative finger id from spilling into the kind. A mouse that plays a touch gets the
// number of touch 0, as Touch is kind 0, so their events wait for each other.
std::int64_t InputSystem::SourceOf(const InputEvent& event) const {
    const bool mouseTouch =
        mouseSimulatesTouch_ && ((event.kind == InputEvent::Kind::MouseButton && event.id == 0) ||
                                 event.kind == InputEvent::Kind::MouseMove);
    if (mouseTouch)
        return static_cast<std::int64_t>(MOUSE_FINGER_ID);
    const auto kind = static_cast<std::int64_t>(event.kind);
    return (kind << 32) | static_cast<std::uint32_t>(event.id);
}

bool InputSystem::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Touch:
            return ApplyTouch(event.id, event.phase, event.position);
        case InputEvent::Kind::Key:
            return ApplyKey(event.id, event.down);
        case InputEvent::Kind::MouseButton:
            mouseUsed_ = true;
            return ApplyMouseButton(event.id, event.down, event.position);
        case InputEvent::Kind::MouseMove:
            mouseUsed_ = true;
            mousePosition_ = event.position;
            // Without a touch the move is plain hovering. The check is needed because ApplyTouch
            // would take a move without a start as a new touch.
            if (mouseSimulatesTouch_ && FindTouch(MOUSE_FINGER_ID))
                return ApplyTouch(MOUSE_FINGER_ID, TouchPhase::Moved, event.position);
            return true;
    }
    return true;
}

bool InputSystem::ApplyTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Touch* touch = FindTouchMutable(fingerId);
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (!touch) {
        // A move without its start (lost event, focus regained) starts the touch; an end
        // without one has nothing to end.
        if (ending)
            return true;
        // Counts touches that are still down, so one that ended this frame no longer takes up a
        // place.
        if (ActiveTouchCount() >= MAX_TOUCHES) {
            // Dropped, not kept waiting: a stream of fingers that never lift must not pile up.
            if (!std::exchange(warnedTooManyTouches_, true))
                Log::Warning("Input: more than " + std::to_string(MAX_TOUCHES) +
                             " touches at once; the further ones are ignored");
            return true;
        }
        touches_.push_back(
            {.fingerId = fingerId, .position = position, .phase = TouchPhase::Began});
        return true;
    }
    if (!touch->IsDown())
        return false;  // ended this frame; a new touch with this id starts next frame
    if (ending) {
        // The next StartFrame turns Began into Stationary, and the waiting end then goes through.
        if (touch->phase == TouchPhase::Began)
            return false;  // let the start be seen for one frame
        // Deltas add up over the frame: moves from x 100 to 110 and on to 125 leave a delta of 25.
        touch->deltaPosition += position - touch->position;
        touch->position = position;
        touch->phase = phase;
        return true;
    }
    if (phase == TouchPhase::Stationary)
        return true;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // A touch that began this frame keeps Began even if it moves, so its start is not hidden; the
    // movement still shows in its position and delta.
    if (touch->phase == TouchPhase::Stationary && touch->deltaPosition != Vector2(0))
        touch->phase = TouchPhase::Moved;
    return true;
}

bool InputSystem::ApplyKey(int key, bool down) {
    if (key <= 0 || key >= KEY_CODE_COUNT) {
        Log::Warning("Input: ignoring unknown key code " + std::to_string(key));
        return true;
    }
    const auto bit = static_cast<std::size_t>(key);
    // Comes before the keysChanged_ test so that a repeat is finished with at once instead of
    // waiting a frame.
    if (keysHeld_.test(bit) == down)
        return true;  // auto-repeat or a duplicate release
    if (keysChanged_.test(bit))
        return false;
    keysChanged_.set(bit);
    keysHeld_.set(bit, down);
    (down ? keysDown_ : keysUp_).set(bit);
    return true;
}

bool InputSystem::ApplyMouseButton(int button, bool down, Vector2 position) {
    if (button < 0 || button >= MOUSE_BUTTON_COUNT)
        return true;
    mousePosition_ = position;
    // With simulation on, the left button lives in the touch list alone and its button bits stay
    // untouched, which is why the three queries below look at touch 0 for it.
    if (button == 0 && mouseSimulatesTouch_)
        return ApplyTouch(MOUSE_FINGER_ID, down ? TouchPhase::Began : TouchPhase::Ended, position);
    const auto bit = static_cast<std::size_t>(button);
    if (buttonsHeld_.test(bit) == down)
        return true;
    if (buttonsChanged_.test(bit))
        return false;
    buttonsChanged_.set(bit);
    buttonsHeld_.set(bit, down);
    (down ? buttonsDown_ : buttonsUp_).set(bit);
    return true;
}

// The primary button and touch 0 are one pointer: the mouse plays touch 0 on the desktop,
// and a phone's first finger answers the primary-button queries.
bool InputSystem::MouseButton(int button) const {
    if (button == 0 && mouseSimulatesTouch_) {
        const Touch* touch = FindTouch(MOUSE_FINGER_ID);
        return touch && touch->IsDown();
    }
    return button >= 0 && button < MOUSE_BUTTON_COUNT &&
           buttonsHeld_.test(static_cast<std::size_t>(button));
}

bool InputSystem::MouseButtonDown(int button) const {
    if (button == 0 && mouseSimulatesTouch_) {
        const Touch* touch = FindTouch(MOUSE_FINGER_ID);
        return touch && touch->phase == TouchPhase::Began;
    }
    return button >= 0 && button < MOUSE_BUTTON_COUNT &&
           buttonsDown_.test(static_cast<std::size_t>(button));
}

// True for the one frame in which the ended touch is still listed; a cancelled touch counts as
// released too.
bool InputSystem::MouseButtonUp(int button) const {
    if (button == 0 && mouseSimulatesTouch_) {
        const Touch* touch = FindTouch(MOUSE_FINGER_ID);
        return touch && !touch->IsDown();
    }
    return button >= 0 && button < MOUSE_BUTTON_COUNT &&
           buttonsUp_.test(static_cast<std::size_t>(button));
}

std::size_t InputSystem::ActiveTouchCount() const {
    return static_cast<std::size_t>(
        std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) { return t.IsDown(); }));
}

// An id is listed at most once, since ApplyTouch adds a touch only when none is found. The pointer
// is good until the list next changes.
const Touch* InputSystem::FindTouch(int fingerId) const {
    const auto it = std::find_if(touches_.begin(), touches_.end(),
                                 [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

Touch* InputSystem::FindTouchMutable(int fingerId) {
    return const_cast<Touch*>(FindTouch(fingerId));
}

}  // namespace Engine
