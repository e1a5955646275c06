#pragma once
// One-line tweens of UI values, in the style of Tweens.h. Each has its UI element as target:
// it dies quietly with the element, and Tweens::Kill(element) stops it.
//
//     Tweens::Fade(*canvasGroup, 0, 0.3f).OnComplete([this] { Hide(); });
//     Tweens::AnchorPos(*panel, {0, 150}, 0.3f);

#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;

namespace Tweens {

/// The group's alpha.
Tween Fade(CanvasGroup& group, float alpha, float duration);
/// The alpha of the graphic's colour.
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween ToColor(Graphic& graphic, const Color& color, float duration);
Tween Fill(Image& image, float amount, float duration);
Tween AnchorPos(RectTransform& rect, const Vector2& position, float duration);
Tween AnchorPosX(RectTransform& rect, float x, float duration);
Tween AnchorPosY(RectTransform& rect, float y, float duration);
Tween SizeDelta(RectTransform& rect, const Vector2& size, float duration);
Tween NormalizedPos(ScrollRect& scroll, const Vector2& position, float duration);
Tween HorizontalNormalizedPos(ScrollRect& scroll, float position, float duration);
Tween VerticalNormalizedPos(ScrollRect& scroll, float position, float duration);
/// The slider's value; its change event fires as the value moves.
Tween Value(Slider& slider, float value, float duration);
/// Types `text` into the label, character by character.
Tween Type(Text& label, std::string text, float duration);

}  // namespace Tweens
}  // namespace Engine
