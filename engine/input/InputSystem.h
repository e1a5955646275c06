#pragma once
// The input state of one world. Events wait in a queue and are applied at the start of the
// frame (FramePhase::Input), so every component of a frame sees the same touches and keys.
// A touch, key or button changes at most once per frame: a press and release that arrive
// together are seen as down in one frame and up in the next, so no tap is lost.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine {

class World;

class InputSystem {
public:
    /// Frame-phase order of the input step; the UI reads the result right after it.
    static constexpr int PHASE_ORDER = -1000;
    /// The finger id the left mouse button plays on the desktop.
    static constexpr int MOUSE_FINGER_ID = 0;
    static constexpr int MOUSE_BUTTON_COUNT = 3;
    /// Fingers followed at once; a phone reports no more, and further ones are ignored.
    static constexpr std::size_t MAX_TOUCHES = 10;

    /// The input of `world`, hooked into its frame on first use.
    static InputSystem& Of(World& world);

    /// Events of the platform, the bots and tests; dropped while live input is ignored.
    void Queue(const InputEvent& event);
    /// Events of a script or a replay: queued even while live input is ignored.
    void QueueScripted(const InputEvent& event);
    /// While a replay plays, the player's fingers and the bots must not join in.
    void SetLiveInputIgnored(bool ignored) { liveIgnored_ = ignored; }
    bool LiveInputIgnored() const { return liveIgnored_; }
    /// Sees every event in the frame it takes effect (an event that waits for a later frame
    /// is seen then), in the order they take effect; empty to stop.
    void SetObserver(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }
    /// Queues the end of every touch, key and button that is down (focus lost, app paused).
    void QueueReleaseAll();
    /// Applies the queued events; runs at the input phase of every frame.
    void BeginFrame();

    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    bool Key(KeyCode key) const { return Test(keysHeld_, static_cast<int>(key)); }
    bool KeyDown(KeyCode key) const { return Test(keysDown_, static_cast<int>(key)); }
    bool KeyUp(KeyCode key) const { return Test(keysUp_, static_cast<int>(key)); }

    bool MouseButton(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;
    Vector2 MousePosition() const { return mousePosition_; }
    /// Whether a mouse has moved or clicked in this world: a desktop player.
    bool MouseUsed() const { return mouseUsed_; }

    /// On the desktop the left mouse button is touch 0 (on by default).
    void SetMouseSimulatesTouch(bool simulate) { mouseSimulatesTouch_ = simulate; }
    bool MouseSimulatesTouch() const { return mouseSimulatesTouch_; }
    std::size_t PendingEventCount() const { return queue_.size(); }

private:
    using KeyBits = std::bitset<KEY_CODE_COUNT>;
    using ButtonBits = std::bitset<MOUSE_BUTTON_COUNT>;

    static bool Test(const KeyBits& bits, int key) {
        return key >= 0 && key < KEY_CODE_COUNT && bits.test(static_cast<std::size_t>(key));
    }

    void StartFrame();
    /// False when the event has to wait for the next frame.
    bool Apply(const InputEvent& event);
    bool ApplyTouch(int fingerId, TouchPhase phase, Vector2 position);
    bool ApplyKey(int key, bool down);
    bool ApplyMouseButton(int button, bool down, Vector2 position);
    Touch* FindTouchMutable(int fingerId);
    std::int64_t SourceOf(const InputEvent& event) const;
    std::size_t ActiveTouchCount() const;

    std::deque<InputEvent> queue_;
    std::function<void(const InputEvent&)> observer_;
    bool liveIgnored_ = false;
    std::vector<Touch> touches_;
    KeyBits keysHeld_, keysDown_, keysUp_, keysChanged_;
    ButtonBits buttonsHeld_, buttonsDown_, buttonsUp_, buttonsChanged_;
    Vector2 mousePosition_{0};
    bool mouseSimulatesTouch_ = true;
    bool mouseUsed_ = false;
    bool hooked_ = false;
    bool warnedTooManyTouches_ = false;
};

}  // namespace Engine
