/*
 * Translates between ease values and their authored names through one table, in which a name's
 * position is its enum value, so both directions agree.
 */
#include "engine/animation/AnimationEases.h"

#include <array>

namespace Engine::AnimationEases {
namespace {

// In the order of the Ease values.
constexpr std::array<std::string_view, 32> NAMES = {
    "Unset",     "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};

// Stops the build when the table and the enum differ in size. It cannot notice two names in the
// wrong order.
static_assert(static_cast<int>(Ease::InOutBounce) + 1 == NAMES.size());

}  // namespace

// The match is exact, including case; an unknown name gives no value, and the caller picks the
// fallback.
std::optional<Ease> FromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name)
            return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view NameOf(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    // A value outside the table reads as "Unset" instead of indexing past the end.
    return index < NAMES.size() ? NAMES[index] : NAMES[0];
}

}  // namespace Engine::AnimationEases
