/*
 * Declares a curve as an owned list of keyframes, with factories for common shapes and a read-only
 * view of the keys. The whole list is reflected as one field.
 */
#pragma once
// A curve authored as keyframes with tangents, evaluated by cubic Hermite segments and held
// flat outside its first and last key.

#include <vector>

#include "engine/core/Reflector.h"

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    void Reflect(Reflector& r) {
        r.Field("time", time);
        r.Field("value", value);
        r.Field("inTangent", inTangent);
        r.Field("outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);

    float Evaluate(float time) const;
    // The reference points into the curve itself, so it must not outlive the curve, and a later
    // AddKey or load may invalidate elements taken from it.
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    void AddKey(const Keyframe& key);

    void Reflect(Reflector& r) {
        r.Field("keys", keys_);
        // Loaded data may list its keys in a different order, so they are sorted again; saving
        // leaves the list as it is.
        if (r.IsLoading())
            SortKeys();
    }

private:
    void SortKeys();
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
