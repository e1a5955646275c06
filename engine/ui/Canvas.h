#pragma once
// The root of a screen-space UI tree. A root canvas covers the screen: its rectangle is the
// screen measured in reference units (1080 across), scaled so that its world space is the
// screen's pixels. Canvases draw and take touches by sorting order, higher on top; a canvas
// inside another canvas is part of that one.

#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine {

class RectTransform;
class World;

class Canvas : public Behaviour {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float ReferenceWidth() const { return referenceWidth_; }
    /// Values that are not positive fall back to 1080.
    void SetReferenceWidth(float width);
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
    unsigned long long enableSerial_ = 0;
};

}  // namespace Engine
