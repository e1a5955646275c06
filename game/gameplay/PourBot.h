#pragma once
// The bot's hand on a free sprinkle pouring step. It plans one pour per kind a guide section
// expects, in the order of the guides, and plays each through the real input path: it taps
// the kind's button, puts a finger down off the buttons, drags the bottle to the start of the
// section while the character winds up (which pours nothing yet) and then along the section,
// one stretch per frame. A finger that would leave the screen is lifted and put down again.
// Played perfectly every expected length is poured; at random a kind is picked blindly and
// only part of the section poured. Once the last pieces have landed it presses complete.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "game/framework/Autoplay.h"

namespace Tavi {

class Gameplay;
class SprinkleManual;

class PourBot {
public:
    /// Units per second the bottle is dragged at; each frame's stretch stays above the
    /// track's smallest step.
    static constexpr float SPEED = 4.0f;
    static constexpr float MIN_STRETCH = 0.06f;
    /// The finger's playground, as shares of the screen: clear of the buttons at the bottom.
    static constexpr float LEFT = 0.08f;
    static constexpr float RIGHT = 0.92f;
    static constexpr float BOTTOM = 0.32f;
    static constexpr float TOP = 0.78f;
    /// Frames a tap takes to be seen and let go.
    static constexpr int TAP_FRAMES = 3;
    /// Times a pour may be lengthened to make up for a last stretch the track did not take.
    static constexpr int MAX_EXTENSIONS = 3;

    /// One drag of one kind along the stretch of a guide that expects it.
    struct Pour {
        int kind = 0;
        /// Work-plane points to pass, the first where the pour starts.
        std::vector<Engine::Vector2> points;
        /// The length of this kind poured once this pour is done, all pours so far together.
        float pouredAfter = 0;
    };

    /// The pours of a perfect player: every kind a section lists along all of it, stretches
    /// of at most `stretch`.
    static std::vector<Pour> PerfectPlan(const SprinkleManual& step, float stretch);
    /// A careless player's: one kind picked at random per section, poured along part of it.
    static std::vector<Pour> RandomPlan(const SprinkleManual& step, float stretch);

    /// One frame of play on `step`; `finger` is the touch id to pour with, `tapFinger` the one
    /// that taps buttons.
    void Play(Gameplay& gameplay, SprinkleManual& step, Autoplay::Mode mode, int finger,
              int tapFinger);

private:
    enum class Phase { Select, Down, Jump, Ready, Trace, Lift, Complete };

    void Start(SprinkleManual& step, Autoplay::Mode mode);
    void Select(Gameplay& gameplay, const SprinkleManual& step);
    void Down(const SprinkleManual& step);
    void Jump(const SprinkleManual& step);
    void Trace(const SprinkleManual& step);
    void Complete(Gameplay& gameplay, const SprinkleManual& step);
    /// The pixels a drag takes to move the bottle by `work`.
    static Engine::Vector2 ToPixels(Engine::Vector2 work);
    static bool InPlayground(Engine::Vector2 screen);
    void Touch(Engine::TouchPhase touchPhase, Engine::Vector2 at);
    void Tap(Engine::Vector2 at);

    Engine::Ref<SprinkleManual> step;
    std::vector<Pour> plan;
    std::size_t pour = 0;
    std::size_t next = 0;
    Phase phase = Phase::Select;
    Engine::Vector2 screen{0};
    int wait = 0;
    int extensions = 0;
    int finger = 0;
    int tapFinger = 0;
};

}  // namespace Tavi
