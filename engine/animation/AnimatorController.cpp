/*
 * Stores the state graph of an animator and answers its lookups by scanning the lists in file
 * order, so the first of several equal entries counts. The results point into the vectors, so they
 * hold only while the controller lives and its lists are unchanged.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Reflector.h"

namespace Engine {

void AnimatorState::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("clip", clip);
    r.Field("speed", speed);
}

void AnimatorTransition::Reflect(Reflector& r) {
    r.Field("from", from);
    r.Field("to", to);
    r.Field("trigger", trigger);
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& state : states) {
        if (state.name == name)
            return &state;
    }
    return nullptr;
}

// A default name that matches no state falls back to the first state.
const AnimatorState* AnimatorController::DefaultState() const {
    if (const AnimatorState* named = FindState(defaultState))
        return named;
    return states.empty() ? nullptr : &states.front();
}

const AnimatorTransition* AnimatorController::TransitionFor(std::string_view state,
                                                            std::string_view trigger) const {
    const AnimatorTransition* fromAny = nullptr;
    for (const AnimatorTransition& t : transitions) {
        if (t.trigger != trigger)
            continue;
        if (t.from == state)
            return &t;
        // Only remembered, as a later entry may name the state itself. If an entry from any state
        // comes first and one from "empty" second, state "empty" still gets the second.
        if (t.from.empty() && !fromAny)
            fromAny = &t;
    }
    return fromAny;
}

void AnimatorController::Reflect(Reflector& r) {
    r.Field("defaultState", defaultState);
    r.Field("states", states);
    r.Field("transitions", transitions);
}

}  // namespace Engine
