#pragma once
// Ease names as authored in animation files ("OutBack").

#include <optional>
#include <string_view>

#include "engine/tween/Ease.h"

namespace Engine::AnimationEases {

std::optional<Ease> FromName(std::string_view name);
std::string_view NameOf(Ease ease);

}  // namespace Engine::AnimationEases
