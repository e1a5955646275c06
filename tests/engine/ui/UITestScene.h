/*
 * The constructor sizes the screen first, then creates the canvas and ticks once, so a test starts
 * with a canvas that has already been through a frame at that size. Rect and Add hang new objects
 * under the root canvas unless they are given a parent. Touch injects one finger event and runs a
 * frame on it, and Tap is two such touches. Time moves by the fixed FRAME step through the one
 * world held here.
 */
#pragma once
// A world with a screen of a given size and one root canvas, plus helpers that build
// rectangles and press the screen through the real input path.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Engine::Testing {

struct RectSpec {
    // With both anchors on one point, sizeDelta is the plain size, so an empty spec gives a 100 by
    // 100 rectangle in the middle of its parent.
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0};
    Vector2 sizeDelta{100};
};

class UITestScene {
public:
    enum class Surface { Plain, Headless };

    /// A headless surface is a real GL screen that the frame draws into.
    explicit UITestScene(int width = 1080, int height = 1920, Surface surface = Surface::Plain) {
        if (surface == Surface::Headless)
            UseHeadlessScreen(width, height);
        else
            SetScreen(width, height);
        canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        world.Tick(FRAME);
    }

    static void SetScreen(int width, int height) {
        Screen::SetSurface({.width = width, .height = height, .dpi = 160, .framebuffer = 0});
    }

    RectTransform& Root() const { return canvas->GetRectTransform(); }

    RectTransform* Rect(const std::string& name, Transform* parent, const RectSpec& spec) {
        SceneObject* object = SceneObject::Create(name, parent ? parent : &Root());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchors(spec.anchorMin, spec.anchorMax);
        rect->SetPivot(spec.pivot);
        rect->SetSizeDelta(spec.sizeDelta);
        rect->SetAnchoredPosition(spec.anchoredPosition);
        return rect;
    }

    template <class T>
    T* Add(const std::string& name, Transform* parent, const RectSpec& spec) {
        return Rect(name, parent, spec)->GetSceneObject().template AddComponent<T>();
    }

    void Frame() { world.Tick(FRAME); }
    void Touch(int finger, TouchPhase phase, Vector2 position) {
        // Each phase gets a frame of its own, so a tap lasts two frames: pressed in the first,
        // released in the second.
        Input::InjectTouch(finger, phase, position);
        Frame();
    }
    void Tap(Vector2 position, int finger = 0) {
        Touch(finger, TouchPhase::Began, position);
        Touch(finger, TouchPhase::Ended, position);
    }

    static constexpr float FRAME = 1.0f / 60.0f;
    World world;
    Canvas* canvas = nullptr;
};

}  // namespace Engine::Testing
