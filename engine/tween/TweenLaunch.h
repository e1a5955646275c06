#pragma once
// Inside the tween library: hands a new tween to the current world's manager.

#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Tweens {

template <class Core, class... Args>
Tween Launch(Args&&... args) {
    auto core = std::make_shared<Core>(std::forward<Args>(args)...);
    TweenManager::Current().Add(core);
    return Tween(std::move(core));
}

/// Warns and answers false when a getter or setter is missing.
template <class... Functions>
bool HasAll(std::string_view what, const Functions&... functions) {
    if ((static_cast<bool>(functions) && ...))
        return true;
    Log::Warning(std::string("Tween: ") + std::string(what) + " needs a getter and a setter");
    return false;
}

}  // namespace Engine::Tweens
