/*
 * Turns authored keyframe tracks into a pose for a hierarchy at a given time. Loading reads
 * property and ease names as text, replaces unknown ones by a default with a warning, and sorts
 * each track's keys by time. Evaluate and Length both rely on that order. Sample finds each
 * track's target below the root, evaluates the track and writes the result to that one property.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/animation/AnimationEases.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// Indexed by the value of AnimatedProperty, so the order must follow the enum: LocalScale is 2 and
// finds "localScale".
constexpr std::array<std::string_view, 4> PROPERTY_NAMES = {"localPosition", "localEulerAngles",
                                                            "localScale", "active"};

// The text goes through the same Field call both ways: saving writes the current name, and loading
// turns the text read back into its index in the table.
void ReflectName(Reflector& r, std::string_view field, AnimatedProperty& property) {
    std::string name(PROPERTY_NAMES[static_cast<std::size_t>(property)]);
    r.Field(field, name);
    if (!r.IsLoading())
        return;
    const auto it = std::find(PROPERTY_NAMES.begin(), PROPERTY_NAMES.end(), name);
    if (it == PROPERTY_NAMES.end()) {
        Log::Warning("Animation: unknown property '" + name + "'; the track moves localPosition");
        property = AnimatedProperty::LocalPosition;
        return;
    }
    property = static_cast<AnimatedProperty>(it - PROPERTY_NAMES.begin());
}

void Apply(Transform& target, AnimatedProperty property, const Vector3& value) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
            target.SetLocalPosition(value);
            break;
        case AnimatedProperty::LocalEulerAngles:
            target.SetLocalRotation(Quaternions::Euler(value));
            break;
        case AnimatedProperty::LocalScale:
            target.SetLocalScale(value);
            break;
        case AnimatedProperty::Active:
            target.GetSceneObject().SetActive(value.x > 0.5f);
            break;
    }
}

}  // namespace

void AnimationKey::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("value", value);
    std::string name(AnimationEases::NameOf(ease));
    r.Field("ease", name);
    if (r.IsLoading()) {
        const auto parsed = AnimationEases::FromName(name);
        if (!parsed)
            Log::Warning("Animation: unknown ease '" + name + "'; the key eases linearly");
        ease = parsed.value_or(Ease::Linear);
    }
}

void AnimationTrack::Reflect(Reflector& r) {
    r.Field("path", path);
    ReflectName(r, "property", property);
    r.Field("keys", keys);
    if (r.IsLoading()) {
        // Stable, so keys with equal times keep their file order. Two keys at 1.0 thus make a
        // jump: the way up to 1.0 ends at the first, and from 1.0 on the second counts.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
}

// Holds the first value before the first key and the last value after the last one. Between keys
// at 0 and 0.2, time 0.1 gives a progress of 0.5, which the ease then bends.
Vector3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty())
        return Vector3(0);
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Here time lies strictly between the first and last keys, so the first key later than it has
    // a predecessor and is not the end iterator.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& from = *(next - 1);
    const AnimationKey& to = *next;
    if (property == AnimatedProperty::Active)
        return from.value;
    const float span = to.time - from.time;
    const float progress = span > 0.0f ? (time - from.time) / span : 1.0f;
    // The mix does not clamp, so an ease that returns more than 1 carries the value past the key
    // before it settles.
    return glm::mix(from.value, to.value, Eases::Evaluate(to.ease, progress));
}

// A set length wins even if keys lie beyond it. Otherwise tracks ending at 0.2 and 0.5 give 0.5,
// and a clip without keys gives 0.
float AnimationClip::Length() const {
    if (length > 0.0f)
        return length;
    float last = 0.0f;
    for (const AnimationTrack& track : tracks) {
        if (!track.keys.empty())
            last = std::max(last, track.keys.back().time);
    }
    return last;
}

void AnimationClip::Sample(Transform& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        // A path that finds nothing is skipped silently. A track without keys is skipped too, as
        // its zero from Evaluate would otherwise shrink a scale to nothing. Tracks apply in list
        // order, so the last one on a shared property wins.
        if (target && !track.keys.empty())
            Apply(*target, track.property, track.Evaluate(time));
    }
}

void AnimationClip::Reflect(Reflector& r) {
    r.Field("loop", loop);
    r.Field("length", length);
    r.Field("tracks", tracks);
}

}  // namespace Engine
