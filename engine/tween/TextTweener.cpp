/*
 * Reveals a string by passing prefixes of it to the setter, cut at character ends worked out once
 * in the constructor.
 */
#include "engine/tween/TextTweener.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

TextTweener::TextTweener(Setter setter, std::string text, float duration)
    : setter_(std::move(setter)), text_(std::move(text)) {
    SetDuration(duration);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // A byte that is no continuation closes the character before it: "aé" is three bytes and
        // gives the ends 1 and 3.
        const bool continuation = (static_cast<unsigned char>(text_[i]) & 0xC0u) == 0x80u;
        if (!continuation && i > 0)
            characterEnds_.push_back(i);
    }
    if (!text_.empty())
        characterEnds_.push_back(text_.size());
}

void TextTweener::Render(int cycle, float position, int, TweenPass) {
    const float e = std::clamp(Progress(cycle, position), 0.0f, 1.0f);
    const auto count =
        static_cast<std::size_t>(std::lround(e * static_cast<float>(characterEnds_.size())));
    // Skips renders that would set the same text again.
    if (count == shown_)
        return;
    shown_ = count;
    setter_(count == 0 ? std::string() : text_.substr(0, characterEnds_[count - 1]));
}

}  // namespace Engine
