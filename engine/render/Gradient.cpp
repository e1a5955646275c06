/*
 * Evaluates a gradient from two separate key lists, one for colour and one for alpha, which may
 * differ in length and times. Locate finds the key before a time and the blend to the next one;
 * Evaluate does this once per list and joins the results. Locate needs sorted lists that are not
 * empty, so SetKeys and a loading Reflect both end in SortKeys.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/core/Reflector.h"

namespace Engine {
namespace {
/// Index of the key before t and the blend towards the next, over keys sorted by time.
template <class Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float t) {
    // With keys at 0, 0.5 and 1, a t of 0.75 gives index 1 and blend (0.75 - 0.5) / 0.5 = 0.5.
    // Where two keys share a time, t at that time lands on the later one, which makes a hard step.
    if (t <= keys.front().time)
        return {0, 0.0f};
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        if (t < keys[i + 1].time) {
            const float span = keys[i + 1].time - keys[i].time;
            return {i, span > 0 ? (t - keys[i].time) / span : 0.0f};
        }
    }
    // The zero blend tells Evaluate not to read the key after the last.
    return {keys.size() - 1, 0.0f};
}
}  // namespace

void GradientColorKey::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("time", time);
}

void GradientAlphaKey::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("time", time);
}

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0}, {Color::White(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

Gradient Gradient::TwoColor(const Color& from, const Color& to) {
    Gradient gradient;
    gradient.SetKeys({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
    return gradient;
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    SortKeys();
}

void Gradient::SortKeys() {
    // Locate reads the front key, so an empty list gets one key, which holds over the whole range.
    if (colorKeys_.empty())
        colorKeys_ = {{Color::White(), 0}};
    if (alphaKeys_.empty())
        alphaKeys_ = {{1, 0}};
    // The sort is stable because the order of keys with equal times decides which side of a step
    // each one colours.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    const auto [ci, cb] = Locate(colorKeys_, t);
    Color color = colorKeys_[ci].color;
    if (cb > 0)
        color = Color::LerpUnclamped(color, colorKeys_[ci + 1].color, cb);
    const auto [ai, ab] = Locate(alphaKeys_, t);
    float alpha = alphaKeys_[ai].alpha;
    if (ab > 0)
        alpha = Mathf::LerpUnclamped(alpha, alphaKeys_[ai + 1].alpha, ab);
    // The alpha inside the colour keys is dropped; the alpha keys alone decide it.
    return {color.r, color.g, color.b, alpha};
}

void Gradient::Reflect(Reflector& r) {
    r.Field("colorKeys", colorKeys_);
    r.Field("alphaKeys", alphaKeys_);
    // Loaded lists may be unsorted or empty.
    if (r.IsLoading())
        SortKeys();
}

}  // namespace Engine
