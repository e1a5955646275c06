/*
 * Plans all pours of a step up front, then plays them as injected touches, a small action per
 * frame. Play runs the phases: Select taps the kind's button, Down and Jump bring the bottle to
 * the first point, Ready waits for the pouring to begin, Trace drags from point to point, and Lift
 * checks the length before the next pour or Complete. `pour` and `next` mark the place in the
 * plan, and `wait` skips frames. Every drag is aimed from the position the step reports, so an
 * error in one move is made up by the next.
 */
#include "game/gameplay/PourBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/BotRandom.h"
#include "game/gameplay/Gameplay.h"
#include "game/geometry/Polyline.h"
#include "game/tools/sprinkles/SprinkleManual.h"

namespace Tavi {

using namespace Engine;

namespace {

/// At random, this share of each section is poured at least, and at most.
constexpr float RANDOM_SHARE_FROM = 0.2f;
constexpr float RANDOM_SHARE_TO = 0.8f;
/// Frames to let a lifted finger go before it comes down again.
constexpr int LIFT_FRAMES = 2;

/// Points from `start` `length` along `line`, at most `stretch` apart, both ends included.
std::vector<Vector2> Stretch(const Polyline& line, const PolylinePosition& start, float length,
                             float stretch) {
    // A length of 1 with a stretch of 0.3 gives 4 parts, so five points 0.25 apart. A zero length
    // still gives two equal points. `stretch` must be above zero, which Start ensures through
    // MIN_STRETCH.
    const int count = std::max(1, static_cast<int>(std::ceil(length / stretch)));
    std::vector<Vector2> points;
    for (int i = 0; i <= count; ++i)
        points.push_back(line.Advance(length * static_cast<float>(i) / count, start).pos);
    return points;
}

Vector2 ScreenPointOf(const Transform& slot) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(&slot))
        return rect->ScreenRect().Center();
    return Vector2(slot.Position());
}

}  // namespace

// The sums run per kind over the whole plan, as Lift compares them with the step's total for that
// kind: two sections of 1.5 and 2 for one kind give 1.5 and then 3.5. A section listing two kinds
// is traced twice, once for each.
std::vector<PourBot::Pour> PourBot::PerfectPlan(const SprinkleManual& step, float stretch) {
    std::vector<Pour> plan;
    std::vector<float> poured(static_cast<std::size_t>(step.OptionCount()), 0);
    for (const SprinklePath& path : step.Paths()) {
        for (const SprinklesSection& section : path.sections) {
            for (int kind : section.options) {
                // Such a kind would index outside `poured`.
                if (kind < 0 || kind >= step.OptionCount())
                    continue;
                float& sum = poured[static_cast<std::size_t>(kind)];
                sum += section.Length();
                plan.push_back(
                    {kind, Stretch(*path.Poly(), section.Start(), section.Length(), stretch), sum});
            }
        }
    }
    return plan;
}

std::vector<PourBot::Pour> PourBot::RandomPlan(const SprinkleManual& step, float stretch) {
    const BotRandom own;
    std::vector<Pour> plan;
    for (const SprinklePath& path : step.Paths()) {
        for (const SprinklesSection& section : path.sections) {
            const int kind = Random::Range(0, std::max(step.OptionCount(), 1));
            const float share = Random::Range(RANDOM_SHARE_FROM, RANDOM_SHARE_TO);
            // No length to make up for: the careless player stops where the drag ends.
            plan.push_back(
                {kind, Stretch(*path.Poly(), section.Start(), section.Length() * share, stretch),
                 0});
        }
    }
    return plan;
}

void PourBot::Play(Gameplay& gameplay, SprinkleManual& played, Autoplay::Mode mode, int pourFinger,
                   int buttonFinger) {
    finger = pourFinger;
    tapFinger = buttonFinger;
    // A step is planned once, when it is first seen. The same step object keeps its plan, so
    // another `mode` has no effect until the step changes.
    if (step != &played)
        Start(played, mode);
    if (wait > 0) {
        --wait;
        return;
    }
    switch (phase) {
        case Phase::Select:
            Select(gameplay, played);
            break;
        case Phase::Down:
            Down(played);
            break;
        case Phase::Jump:
            Jump(played);
            break;
        case Phase::Ready:
            // Tracing earlier would move the bottle without pouring. If the touch is lost instead,
            // the finger comes down again.
            if (played.Pressed())
                phase = Phase::Trace;
            else if (!played.Touched())
                phase = Phase::Down;
            break;
        case Phase::Trace:
            Trace(played);
            break;
        case Phase::Lift: {
            Pour& current = plan[pour];
            const float missing =
                current.pouredAfter - played.Answers()[static_cast<std::size_t>(current.kind)];
            // A last stretch shorter than the track's smallest step was not taken: pour the
            // missing length on in the same direction.
            if (missing >= SprinkleManual::MIN_TRACK_STEP && current.points.size() >= 2 &&
                extensions < MAX_EXTENSIONS) {
                // `next` already stands at the old end of the list, so Trace takes just the added
                // point and comes back to Lift. With a last point of (2, 0), the one before it at
                // (1, 0) and 0.1 missing, (2.1, 0) is added. Two equal last points give no
                // direction, so the pour goes on along x.
                ++extensions;
                const Vector2 last = current.points.back();
                const Vector2 way = last - current.points[current.points.size() - 2];
                const float length = glm::length(way);
                current.points.push_back(last +
                                         (length > 0 ? way / length : Vector2(1, 0)) * missing);
                phase = Phase::Trace;
                break;
            }
            Touch(TouchPhase::Ended, screen);
            ++pour;
            // Zero tells Down and Jump that this is a fresh pour that must first travel to its
            // start.
            next = 0;
            extensions = 0;
            phase = pour < plan.size() ? Phase::Select : Phase::Complete;
            wait = LIFT_FRAMES;
            break;
        }
        case Phase::Complete:
            Complete(gameplay, played);
            break;
    }
}

void PourBot::Start(SprinkleManual& played, Autoplay::Mode mode) {
    step = &played;
    // At 4 units per second a frame of 1/60 s gives about 0.067; one of 1/120 s gives 0.033 and is
    // raised to 0.06. The frame time at planning holds for the whole step.
    const float stretch = std::max(MIN_STRETCH, SPEED * Time::DeltaTime());
    plan =
        mode == Autoplay::Mode::Random ? RandomPlan(played, stretch) : PerfectPlan(played, stretch);
    pour = 0;
    next = 0;
    wait = 0;
    extensions = 0;
    phase = plan.empty() ? Phase::Complete : Phase::Select;
}

void PourBot::Select(Gameplay& gameplay, const SprinkleManual& played) {
    const int kind = plan[pour].kind;
    if (played.ISelected() == kind) {
        phase = Phase::Down;
        return;
    }
    const Transform* slot = gameplay.OptionSlot(kind);
    // The phase does not change, so the button is looked for again next frame.
    if (!slot || !slot->GetSceneObject().ActiveInHierarchy())
        return;
    Tap(ScreenPointOf(*slot));
    // The phase stays Select here too: after the wait the selection is read again, and the tap is
    // repeated if it did not take.
    wait = TAP_FRAMES;
}

void PourBot::Down(const SprinkleManual& played) {
    // A fresh pour starts at its first point: the finger comes down so that the jump there
    // ends near the middle of the playground.
    const Vector2 jump =
        next == 0 ? plan[pour].points.front() - played.CurrentPosition() : Vector2(0);
    const Vector2 middle((LEFT + RIGHT) * 0.5f * Screen::Width(),
                         (BOTTOM + TOP) * 0.5f * Screen::Height());
    // Half the jump lies before the middle and half after it: with the middle at x 500 and a jump
    // of 400 pixels, the finger lands at 300 and ends at 700. A resumed pour has no jump and lands
    // in the middle.
    const Vector2 at = middle - ToPixels(jump) * 0.5f;
    screen = {std::clamp(at.x, LEFT * Screen::Width(), RIGHT * Screen::Width()),
              std::clamp(at.y, BOTTOM * Screen::Height(), TOP * Screen::Height())};
    Touch(TouchPhase::Began, screen);
    phase = Phase::Jump;
}

void PourBot::Jump(const SprinkleManual& played) {
    // The step did not take this touch, so it is ended and tried again with `next` unchanged.
    if (!played.Touched()) {
        Touch(TouchPhase::Ended, screen);
        phase = Phase::Down;
        wait = LIFT_FRAMES;
        return;
    }
    // Before the wind-up ends the bottle moves without pouring.
    if (next == 0) {
        const Vector2 jump = plan[pour].points.front() - played.CurrentPosition();
        if (glm::length(jump) > 0) {
            screen += ToPixels(jump);
            Touch(TouchPhase::Moved, screen);
        }
        // Marks the start as passed, so a finger put down again halfway goes on from there instead
        // of returning to the first point.
        next = 1;
    }
    phase = Phase::Ready;
}

void PourBot::Trace(const SprinkleManual& played) {
    const std::vector<Vector2>& points = plan[pour].points;
    if (next >= points.size()) {
        // The last stretch is taken next frame; then the length is checked.
        phase = Phase::Lift;
        wait = 1;
        return;
    }
    const Vector2 to = screen + ToPixels(points[next] - played.CurrentPosition());
    if (!InPlayground(to)) {
        // Out of room: lift and put the finger down again nearer the middle.
        Touch(TouchPhase::Ended, screen);
        // `next` is kept, so the point that was out of reach is aimed at again from the new finger
        // position.
        phase = Phase::Down;
        wait = LIFT_FRAMES;
        return;
    }
    screen = to;
    Touch(TouchPhase::Moved, screen);
    ++next;
}

void PourBot::Complete(Gameplay& gameplay, const SprinkleManual& played) {
    // The phase is never left from here: the tap is repeated after each wait until the step
    // reports that it is finished.
    if (played.Finished() || played.AnyFalling())
        return;
    const Button* complete = gameplay.CompleteButton();
    if (!complete || !complete->GetSceneObject().ActiveInHierarchy())
        return;
    Tap(ScreenPointOf(complete->GetTransform()));
    wait = TAP_FRAMES;
}

// Both axes use the scale of the screen's width. The vertical part is divided first, because a
// drag moves the bottle VERTICAL_STRETCH times as far upwards as sideways.
Vector2 PourBot::ToPixels(Vector2 work) {
    const float perUnit = static_cast<float>(Screen::Width()) / SprinkleManual::SCREEN_WIDTH_UNITS;
    return Vector2(work.x, work.y / SprinkleManual::VERTICAL_STRETCH) * perUnit;
}

// The edges count as inside, so a point that Down clamped to an edge passes. On a screen 1000
// pixels wide, x may run from 80 to 920.
bool PourBot::InPlayground(Vector2 at) {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    return at.x >= LEFT * width && at.x <= RIGHT * width && at.y >= BOTTOM * height &&
           at.y <= TOP * height;
}

void PourBot::Touch(TouchPhase touchPhase, Vector2 at) {
    Input::InjectTouch(finger, touchPhase, at);
}

// Both touches are injected in the same frame, so callers set `wait` before they look for the
// effect.
void PourBot::Tap(Vector2 at) {
    Input::InjectTouch(tapFinger, TouchPhase::Began, at);
    Input::InjectTouch(tapFinger, TouchPhase::Ended, at);
}

}  // namespace Tavi
