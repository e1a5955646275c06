/*
 * Turns properties of UI elements into tweens by passing a getter and a setter for each to the
 * general To. On guards both with a handle to the element and makes that element the tween's
 * target; OnAxis builds on it for one component of a vector. Typing text has no value to read
 * back, so it uses a callback form of Type with the same guard and target. No state is kept here
 * beyond what the callbacks capture.
 */
#include "engine/ui/UITweens.h"

#include <utility>

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Engine::Tweens {

namespace {

// Getter and setter through a handle, so a value is never touched after its element is gone.
template <class T, class Value, class Get, class Set>
Tween On(T& element, Get get, Set set, const Value& end, float duration) {
    // The callbacks run after this call has returned, so they capture the handle and not the
    // reference.
    const Ref<T> ref(&element);
    // With the element gone this gives a value-initialised result, 0 for a float.
    auto getter = [ref, get] { return ref ? get(*ref.Get()) : Value{}; };
    auto setter = [ref, set](const Value& v) {
        if (T* target = ref.Get())
            set(*target, v);
    };
    // A lambda does not show its value type, so both are wrapped as std::function to give To the
    // exact one.
    return To(std::function<Value()>(getter), std::function<void(const Value&)>(setter), end,
              duration)
        .SetTarget(ref);
}

// Axis 0 is x and 1 is y; it must be a valid index of Vector2.
template <class Get, class Set>
Tween OnAxis(RectTransform& rect, int axis, Get get, Set set, float value, float duration) {
    return On<RectTransform, float>(
        rect, [get, axis](RectTransform& r) { return get(r)[axis]; },
        [get, set, axis](RectTransform& r, float v) {
            // The vector is read again at each step, so the other component keeps whatever was
            // written to it meanwhile. From (10, 20), axis 1 with v = 50 writes (10, 50).
            Vector2 p = get(r);
            p[axis] = v;
            set(r, p);
        },
        value, duration);
}

}  // namespace

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return On<CanvasGroup, float>(
        group, [](CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); }, alpha, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return On<Graphic, float>(
        graphic, [](Graphic& g) { return g.GetColor().a; },
        [](Graphic& g, float a) { g.SetAlpha(a); }, alpha, duration);
}

// Alpha is driven along with the other channels, so the graphic ends at color.a. A Fade on the
// same graphic at the same time would compete for it.
Tween ToColor(Graphic& graphic, const Color& color, float duration) {
    return On<Graphic, Color>(
        graphic, [](Graphic& g) { return g.GetColor(); },
        [](Graphic& g, const Color& c) { g.SetColor(c); }, color, duration);
}

Tween Fill(Image& image, float amount, float duration) {
    return On<Image, float>(
        image, [](Image& i) { return i.FillAmount(); },
        [](Image& i, float a) { i.SetFillAmount(a); }, amount, duration);
}

Tween AnchorPos(RectTransform& rect, const Vector2& position, float duration) {
    return On<RectTransform, Vector2>(
        rect, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const Vector2& p) { r.SetAnchoredPosition(p); }, position, duration);
}

// Can run beside AnchorPosY on one rect, since each leaves the other's component alone; AnchorPos
// writes both and would clash with either.
Tween AnchorPosX(RectTransform& rect, float x, float duration) {
    return OnAxis(
        rect, 0, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const Vector2& p) { r.SetAnchoredPosition(p); }, x, duration);
}

Tween AnchorPosY(RectTransform& rect, float y, float duration) {
    return OnAxis(
        rect, 1, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const Vector2& p) { r.SetAnchoredPosition(p); }, y, duration);
}

Tween SizeDelta(RectTransform& rect, const Vector2& size, float duration) {
    return On<RectTransform, Vector2>(
        rect, [](RectTransform& r) { return r.SizeDelta(); },
        [](RectTransform& r, const Vector2& s) { r.SetSizeDelta(s); }, size, duration);
}

Tween NormalizedPos(ScrollRect& scroll, const Vector2& position, float duration) {
    return On<ScrollRect, Vector2>(
        scroll, [](ScrollRect& s) { return s.NormalizedPosition(); },
        [](ScrollRect& s, const Vector2& p) { s.SetNormalizedPosition(p); }, position, duration);
}

Tween HorizontalNormalizedPos(ScrollRect& scroll, float position, float duration) {
    return On<ScrollRect, float>(
        scroll, [](ScrollRect& s) { return s.HorizontalNormalizedPosition(); },
        [](ScrollRect& s, float p) { s.SetHorizontalNormalizedPosition(p); }, position, duration);
}

Tween VerticalNormalizedPos(ScrollRect& scroll, float position, float duration) {
    return On<ScrollRect, float>(
        scroll, [](ScrollRect& s) { return s.VerticalNormalizedPosition(); },
        [](ScrollRect& s, float p) { s.SetVerticalNormalizedPosition(p); }, position, duration);
}

Tween Value(Slider& slider, float value, float duration) {
    return On<Slider, float>(
        slider, [](Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); },
        value, duration);
}

// The inner call picks another overload, whose first argument is a callback taking the text typed
// so far. A lambda is no Text&, so this function does not call itself.
Tween Type(Text& label, std::string text, float duration) {
    const Ref<Text> ref(&label);
    return Type(
               [ref](const std::string& typed) {
                   if (Text* target = ref.Get())
                       target->SetText(typed);
               },
               std::move(text), duration)
        .SetTarget(ref);
}

}  // namespace Engine::Tweens
