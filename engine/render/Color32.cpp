/*
 * Turns float colour channels into bytes, clamped to 0..1 and rounded to nearest: 0.5 gives 127.5,
 * stored as 128.
 */
#include "engine/render/Color32.h"

#include <cmath>

namespace Engine {
namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
}  // namespace

Color32 Color32::FromColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace Engine
