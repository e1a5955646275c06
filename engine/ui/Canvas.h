#pragma once
// The root of a screen-space UI tree. A root canvas covers the screen: its rectangle is the
// screen measured in reference units, scaled so that its world space is the screen's pixels.
// The scale matches the reference width, the reference height or a blend of both; `Expand`
// matches whichever of the two keeps the whole reference rectangle on screen, so a layout
// authored for 1080x1920 fits phones from 3:4 to 9:21 without overlapping itself. Canvases draw and
// take touches by sorting order, higher on top; a canvas inside another canvas is part of that one.

#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {

class RectTransform;
class World;

enum class CanvasScreenMatch {
    /// Blends the width (0) and height (1) matches by `MatchWidthOrHeight`, in log space.
    MatchWidthOrHeight = 0,
    /// The smaller of the width and height scales: the reference rectangle always fits.
    Expand = 1,
};

class Canvas : public Behaviour {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    /// Screen pixels per reference unit for a `width` x `height` screen.
    static float ScaleFor(float width, float height, float referenceWidth, float referenceHeight,
                          CanvasScreenMatch mode, float match);

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float ReferenceWidth() const { return referenceWidth_; }
    /// Values that are not positive fall back to 1080.
    void SetReferenceWidth(float width);
    float ReferenceHeight() const { return referenceHeight_; }
    /// Values that are not positive fall back to 1920.
    void SetReferenceHeight(float height);
    CanvasScreenMatch ScreenMatch() const { return screenMatch_; }
    void SetScreenMatch(CanvasScreenMatch mode) { screenMatch_ = mode; }
    float MatchWidthOrHeight() const { return match_; }
    /// Clamped to 0..1.
    void SetMatchWidthOrHeight(float match);
    /// Screen pixels per reference unit.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    /// A root canvas, or a nested one whose parent is no rectangle (a plain node that
    /// screens are moved under): its rectangle is the whole screen. A canvas nested in a
    /// rectangle is laid out by its anchors like any other element.
    bool CoversScreen() const;
    RectTransform& GetRectTransform() const;

    /// Lays a canvas that covers the screen over the current screen size.
    void FitToScreen();

    /// Live root canvases of `world` in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvases(World& world);
    /// Fits every root canvas to the screen and runs every layout group, now.
    static void ForceUpdateCanvases();
    static void ForceUpdateCanvases(World& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    int sortingOrder_ = 0;
    float referenceWidth_ = REFERENCE_WIDTH;
    float referenceHeight_ = REFERENCE_HEIGHT;
    CanvasScreenMatch screenMatch_ = CanvasScreenMatch::MatchWidthOrHeight;
    float match_ = 0.0f;
    unsigned long long enableSerial_ = 0;
};

}  // namespace Engine
