#pragma once
// The states of an animation controller and the ways between them, authored as data
// ("Animations/KeySlot.json"):
//     { "defaultState": "empty",
//       "states": [ {"name": "empty", "clip": {...}}, {"name": "collect", "clip": {...}},
//                   {"name": "has_key", "clip": {...}, "speed": 1} ],
//       "transitions": [ {"trigger": "collect", "to": "collect"},
//                        {"from": "collect", "to": "has_key"} ] }
// A transition without `from` leaves any state; one without `trigger` is taken when the
// state's clip has played to its end. Clips are written inline, as in AnimationClip files.

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/serialize/DataAsset.h"

namespace Engine {

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;

    void Reflect(Reflector& r);
};

struct AnimatorTransition {
    std::string from;  // empty: any state
    std::string to;
    std::string trigger;  // empty: at the end of the clip

    void Reflect(Reflector& r);
};

class AnimatorController : public DataAsset {
public:
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorState* DefaultState() const;
    /// Where `trigger` leads from `state`, or null; transitions from the state itself come
    /// before those from any state.
    const AnimatorTransition* TransitionFor(std::string_view state, std::string_view trigger) const;

    void Reflect(Reflector& r) override;
};

}  // namespace Engine
