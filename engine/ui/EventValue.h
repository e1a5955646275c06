#pragma once
// The value a UI event carries to an authored handler: nothing (a click), or the new value
// of a toggle, slider, drop-down or scroll view.

#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace Engine {

using EventValue = std::variant<std::monostate, int, float, bool, std::string, Vector2>;

}  // namespace Engine
