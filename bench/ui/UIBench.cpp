// Frame cost of a busy screen: 20 rows of five buttons with labels and pictures in a scroll
// view, laid out every frame, with one finger dragging it; without and with drawing.
//
// BM_UIPass draws the same screen standing still while one label counts the frames, as a
// screen with a score or a timer does: the pass that carries groups and masks down the tree,
// keeps labels laid out and sends only changed batches. BM_UIPass_Literal draws it with every
// graphic looking up its ancestors, every label laid out and every batch rebuilt and sent.
// "allocs" counts the heap allocations per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

// Counts every allocation of the process; kept out of line so the pairing stays the library's.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size > 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
using namespace Engine;

RectTransform& NewRect(const std::string& name, Transform& parent) {
    return *SceneObject::Create(name, &parent)->AddComponent<RectTransform>();
}

/// The screen; returns its first label.
Text* BuildScreen() {
    Text* first = nullptr;
    auto texture = std::make_shared<Texture2D>(16, 16);
    texture->Fill(Color::White());
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect{0, 0, 16, 16});
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    RectTransform& view = NewRect("View", canvas->GetRectTransform());
    view.StretchToParent();
    view.GetSceneObject().AddComponent<Image>()->SetColor(Color::FromBytes(30, 40, 90));
    view.GetSceneObject().AddComponent<RectMask>();
    auto* scroll = view.GetSceneObject().AddComponent<ScrollRect>();
    RectTransform& content = NewRect("Content", view);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 20 * 220});
    scroll->SetContent(&content);
    scroll->SetHorizontal(false);
    for (int row = 0; row < 20; ++row) {
        RectTransform& line = NewRect("Row", content);
        line.SetAnchors({0, 1}, {1, 1});
        line.SetPivot({0.5f, 1});
        line.SetSizeDelta({0, 200});
        line.SetAnchoredPosition({0, -220.0f * row});
        line.GetSceneObject().AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
        for (int slot = 0; slot < 5; ++slot) {
            RectTransform& cell = NewRect("Cell", line);
            cell.SetSizeDelta({190, 190});
            auto* image = cell.GetSceneObject().AddComponent<Image>();
            image->SetSprite(sprite);
            cell.GetSceneObject().AddComponent<Button>();
            RectTransform& label = NewRect("Label", cell);
            label.StretchToParent();
            auto* text = label.GetSceneObject().AddComponent<Text>();
            text->SetText("Item " + std::to_string(row * 5 + slot));
            text->SetAlignment(TextAnchor::LowerCenter);
            text->SetColor(Color::Black());
            if (!first)
                first = text;
        }
    }
    return first;
}

void Drag(World& world, int frame) {
    const float y = 600.0f + static_cast<float>(frame % 60) * 10.0f;
    Input::InjectTouch(0, frame % 60 == 0 ? TouchPhase::Began : TouchPhase::Moved, {540, y});
    if (frame % 60 == 59)
        Input::InjectTouch(0, TouchPhase::Ended, {540, y});
    world.Tick(1.0f / 60.0f);
}

void BM_UIRoutingAndLayout(benchmark::State& state) {
    Screen::SetSurface({.width = 1080, .height = 1920, .dpi = 480, .framebuffer = 0});
    World world;
    BuildScreen();
    int frame = 0;
    for (auto _ : state)
        Drag(world, frame++);
}
BENCHMARK(BM_UIRoutingAndLayout)->Unit(benchmark::kMicrosecond);

void BM_UIHeadlessFrame(benchmark::State& state) {
    auto context = HeadlessContext::Create(1080, 1920);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Screen::SetSurface({1080, 1920, context->Dpi(), context->ScreenFramebuffer()});
    World world;
    RenderSystem::Install(world);
    SceneObject::Create("Camera")->AddComponent<Camera>();
    BuildScreen();
    int frame = 0;
    for (auto _ : state)
        Drag(world, frame++);
}
BENCHMARK(BM_UIHeadlessFrame)->Unit(benchmark::kMillisecond);

template <class Draw>
void UIPass(benchmark::State& state, Draw draw) {
    auto context = HeadlessContext::Create(1080, 1920);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Screen::SetSurface({1080, 1920, context->Dpi(), context->ScreenFramebuffer()});
    World world;
    RenderSystem::Install(world);
    SceneObject::Create("Camera")->AddComponent<Camera>();
    Text* counter = BuildScreen();
    world.Tick(1.0f / 60.0f);
    UIRenderer& renderer = world.StateOf<UIRenderer>();
    int frame = 0;
    for (int i = 0; i < 3; ++i)
        draw(renderer);
    const long long before = allocations.load();
    for (auto _ : state) {
        counter->SetText(std::to_string(frame++));
        draw(renderer);
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["batches"] = renderer.LastDrawCalls();
}

void BM_UIPass_Literal(benchmark::State& state) {
    UIPass(state, [](UIRenderer& r) { r.DrawAll_Literal(); });
}
BENCHMARK(BM_UIPass_Literal)->Unit(benchmark::kMicrosecond);

void BM_UIPass(benchmark::State& state) {
    UIPass(state, [](UIRenderer& r) { r.DrawAll(); });
}
BENCHMARK(BM_UIPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
