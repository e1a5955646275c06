#pragma once
// A keyframed animation of transform values below one root object, authored as data
// ("Animations/KeyCollect.json"):
//     { "loop": false, "tracks": [
//         { "path": "Icon", "property": "localScale",
//           "keys": [ {"time": 0, "value": [1, 1, 1]},
//                     {"time": 0.2, "value": [1.3, 1.3, 1.3], "ease": "OutBack"} ] } ] }
// `path` names a descendant ("" for the root, "a/b" deeper). Properties: localPosition,
// localEulerAngles (degrees, interpolated as written, so whole turns spin), localScale, and
// active (the object is active while the key's first value is above 0.5; no blending). A
// key's ease shapes the way from the previous key to it.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/serialize/DataAsset.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Active };

struct AnimationKey {
    float time = 0.0f;
    Vector3 value{0};
    Ease ease = Ease::Linear;

    void Reflect(Reflector& r);
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // sorted by time

    void Reflect(Reflector& r);
    Vector3 Evaluate(float time) const;
};

class AnimationClip : public DataAsset {
public:
    std::vector<AnimationTrack> tracks;
    bool loop = false;
    /// Seconds; 0 means up to the last key.
    float length = 0.0f;

    float Length() const;
    /// Sets every animated value below `root` to the clip's value at `time`.
    void Sample(Transform& root, float time) const;

    void Reflect(Reflector& r) override;
};

}  // namespace Engine
