#pragma once
// Draws the device's toast messages: a dark rounded strip with white text near the bottom of
// the screen, above every other canvas, fading with the toast.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {

class CanvasGroup;
class Text;

class ToastOverlay : public Behaviour {
public:
    static constexpr int SORTING_ORDER = 32000;

    /// The overlay object of the current world, made once and kept across scene changes.
    static ToastOverlay& Install();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static constexpr float STRIP_WIDTH = 900.0f;
    static constexpr float STRIP_MIN_HEIGHT = 130.0f;
    static constexpr float STRIP_PADDING = 20.0f;

    void FitStripToText();

    Ref<CanvasGroup> group_;
    Ref<Text> label_;
};

}  // namespace Engine
