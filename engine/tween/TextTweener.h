/*
 * Declares a tween that turns eased progress into a character count and calls the setter when that
 * count changes.
 */
#pragma once
// Types a text out character by character (UTF-8 aware).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace Engine {

class TextTweener final : public TweenCore {
public:
    using Setter = std::function<void(const std::string&)>;

    TextTweener(Setter setter, std::string text, float duration);

protected:
    void Render(int cycle, float position, int increment, TweenPass pass) override;

private:
    Setter setter_;
    std::string text_;
    std::vector<std::size_t> characterEnds_;
    // No real count equals this, so the first Render calls the setter even for zero characters.
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace Engine
