/*
 * Drives an animator through a small state machine and checks both the state it reports and the
 * height of the icon its clips move. Triggers, direct play calls and the end of a clip change the
 * state; the world's clock, advanced in frames of 0.02 s, moves the pose within it. Since every
 * state puts the icon at a different height, the height shows which clip was really applied.
 * Further tests cover disabling, unknown names, time scaling and an animator with no controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/animation/AnimationFixture.h"

using namespace Engine;
using namespace Frosting::Testing;

namespace {

/// Each state holds the icon at its own height: empty 0, collect rising 0 to 1 in 0.3 s,
/// has_key 2 (a loop).
constexpr const char* KEY_SLOT = R"({
  "defaultState": "empty",
  "states": [
    {"name": "has_key", "clip": {"loop": true, "tracks": [{"path": "Icon", "property": "localPosition",
      "keys": [{"time": 0, "value": [0, 2, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}},
    {"name": "empty", "clip": {"tracks": [{"path": "Icon", "property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}]}]}},
    {"name": "collect", "clip": {"tracks": [{"path": "Icon", "property": "localPosition",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 1, 0]}]}]}}
  ],
  "transitions": [
    {"trigger": "collect", "to": "collect"},
    {"from": "collect", "to": "has_key"},
    {"trigger": "empty", "to": "empty"},
    {"from": "has_key", "trigger": "has_key", "to": "has_key"},
    {"from": "empty", "trigger": "has_key", "to": "has_key"}
  ]
})";

// Slot parses a new controller on every call, so animators in one test share no states. The
// default state is entered as soon as the controller is set, before any tick.
class AnimatorTest : public AnimationTest {
protected:
    Animator* Slot(SceneObject* rig) {
        auto* animator = rig->AddComponent<Animator>();
        animator->SetController(FromJson<AnimatorController>(KEY_SLOT));
        return animator;
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsTriggersAndClipEnds) {
    SceneObject* rig = Rig();
    Animator* animator = Slot(rig);
    EXPECT_EQ(animator->CurrentState(), "empty");
    animator->SetTrigger("collect");
    // The "collect" transition names no "from" state, so it can be taken from "empty", and it is
    // taken at once, without a tick.
    EXPECT_TRUE(animator->IsInState("collect"));
    // Eight frames of 0.02 s: 0.16 / 0.3 puts the icon at about 0.53, within the tolerance.
    Run(0.16);
    EXPECT_NEAR(IconHeight(rig), 0.5f, 0.08f);
    Run(0.3);  // the clip has ended: on to has_key without a trigger
    EXPECT_EQ(animator->CurrentState(), "has_key");
    EXPECT_FLOAT_EQ(IconHeight(rig), 2.0f);
    Run(2.0);
    EXPECT_EQ(animator->CurrentState(), "has_key");
    EXPECT_TRUE(animator->IsPlaying());  // a looping state never ends
    animator->SetTrigger("empty");
    EXPECT_EQ(animator->CurrentState(), "empty");
    // No tick since the trigger: entering a state applies its first pose immediately.
    EXPECT_FLOAT_EQ(IconHeight(rig), 0.0f);
}

// A trigger that the current state can't use stays set until a state that accepts it is entered,
// or until it is reset. The second half repeats the steps with a reset in between, and "empty" is
// then kept.
TEST_F(AnimatorTest, ATriggerWithNoWayOutWaitsForAStateThatTakesIt) {
    SceneObject* rig = Rig();
    Animator* animator = Slot(rig);
    animator->Play("collect");
    animator->SetTrigger("has_key");  // collect has no has_key transition
    EXPECT_EQ(animator->CurrentState(), "collect");
    animator->Play("empty");  // empty has one: taken on entry
    EXPECT_EQ(animator->CurrentState(), "has_key");

    animator->Play("collect");
    animator->SetTrigger("has_key");
    animator->ResetTrigger("has_key");
    animator->Play("empty");
    EXPECT_EQ(animator->CurrentState(), "empty");
}

// Switching off clears the current state but leaves the icon where it was. The trigger set
// meanwhile is dropped, not stored: "collect" can be reached from any state, so a stored one would
// have led there on enabling instead of to "empty".
TEST_F(AnimatorTest, DisablingFreezesThePoseAndEnablingStartsOver) {
    SceneObject* rig = Rig();
    Animator* animator = Slot(rig);
    animator->SetTrigger("collect");
    Run(0.16);
    animator->SetEnabled(false);
    const float frozen = IconHeight(rig);
    EXPECT_GT(frozen, 0.2f);
    EXPECT_EQ(animator->CurrentState(), "");
    animator->SetTrigger("collect");  // ignored while off
    Run(0.5);
    EXPECT_FLOAT_EQ(IconHeight(rig), frozen);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->CurrentState(), "empty");
    EXPECT_FLOAT_EQ(IconHeight(rig), 0.0f);
}

// Play with an unknown name leaves the state alone and logs a warning that contains the name. A
// trigger no transition uses changes no state either.
TEST_F(AnimatorTest, UnknownStatesWarnAndChangeNothing) {
    LogCapture log;
    Animator* animator = Slot(Rig());
    animator->Play("dance");
    EXPECT_EQ(animator->CurrentState(), "empty");
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "dance"), 1u);
    animator->SetTrigger("nothing-uses-this");
    EXPECT_EQ(animator->CurrentState(), "empty");
}

TEST_F(AnimatorTest, StateSpeedAndUnscaledTime) {
    SceneObject* scaledRig = Rig("scaled");
    SceneObject* realRig = Rig("real");
    Animator* scaled = Slot(scaledRig);
    Animator* real = Slot(realRig);
    real->SetUnscaledTime(true);
    // With the scale at 0 the world still ticks, but the scaled animator gets no time and stays at
    // the start of "collect". The unscaled one passes the clip's 0.3 s and moves on.
    world.Clock().timeScale = 0.0f;
    scaled->Play("collect");
    real->Play("collect");
    Run(0.5);
    EXPECT_EQ(scaled->CurrentState(), "collect");
    EXPECT_FLOAT_EQ(IconHeight(scaledRig), 0.0f);
    EXPECT_EQ(real->CurrentState(), "has_key");

    world.Clock().timeScale = 1.0f;
    // A separate copy, so the changed speed reaches only this animator. Index 2 is "collect", by
    // the order of the states in the JSON.
    auto fast = FromJson<AnimatorController>(KEY_SLOT);
    fast->states[2].speed = 3.0f;  // collect in 0.1 s
    scaled->SetController(fast);
    scaled->Play("collect");
    // At normal speed 0.12 s would be only 0.4 of the clip, and the state would still be
    // "collect".
    Run(0.12);
    EXPECT_EQ(scaled->CurrentState(), "has_key");
}

// With no controller the calls and the ticks must pass quietly, and the current state reads as an
// empty string.
TEST_F(AnimatorTest, AnimatorWithoutAControllerDoesNothing) {
    auto* animator = Rig()->AddComponent<Animator>();
    animator->Play("empty");
    animator->SetTrigger("collect");
    EXPECT_EQ(animator->CurrentState(), "");
    Run(0.1);
}

}  // namespace
