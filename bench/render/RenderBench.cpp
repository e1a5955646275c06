// Headless frame time of a scene of 200 lit meshes, 50 sprites and a full screen of UI at
// phone resolutions.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphSheet.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using namespace Engine;

void BuildScene() {
    // A fixed seed places everything alike on each run, so both resolutions draw the same scene
    // and timings can be compared.
    Random::InitState(7);
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -20});
    cameraObject->AddComponent<Camera>();
    SceneObject::Create("Light")->AddComponent<Light>();
    auto cube = MeshPrimitives::Cube(0.8f);
    auto cylinder = MeshPrimitives::Cylinder(0.5f, 1.0f, 32);
    auto material = std::make_shared<Material>(Shader::Find("Lit"));
    for (int i = 0; i < 200; ++i) {
        SceneObject* object = SceneObject::Create("Mesh");
        object->GetTransform().SetPosition(
            {Random::Range(-6.0f, 6.0f), Random::Range(-10.0f, 10.0f), Random::Range(0.0f, 10.0f)});
        object->GetTransform().SetEulerAngles(
            {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
        // Odd objects get the cube and even ones the cylinder, 100 of each. All 200 share these
        // two meshes and one material.
        object->AddComponent<MeshFilter>()->SetSharedMesh(i % 2 ? cube : cylinder);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    auto texture = std::make_shared<Texture2D>(64, 64);
    texture->Fill(Color(1, 0.8f, 0.9f, 0.8f));
    texture->Apply();
    auto sprite = Sprite::Create(texture, Rect{0, 0, 64, 64}, {0.5f, 0.5f}, 32);
    for (int i = 0; i < 50; ++i) {
        SceneObject* object = SceneObject::Create("Sprite");
        object->GetTransform().SetPosition(
            {Random::Range(-6.0f, 6.0f), Random::Range(-10.0f, 10.0f), -2});
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        // The sprites all lie at the same z and are translucent, so distinct orders from 0 to 49
        // settle which one covers which.
        renderer->SetSortingOrder(i);
    }
}

RectTransform* AddUIObject(const char* name, Transform& parent, Vector2 position, Vector2 size) {
    SceneObject* object = SceneObject::Create(name, &parent);
    object->SetLayer(5);
    auto* rect = object->AddComponent<RectTransform>();
    // Both anchors sit at the middle of the parent, so positions are offsets from its centre and
    // may be negative.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// What a game screen holds: panels, icons, labels and buttons over the whole canvas.
void BuildUI() {
    SceneObject* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform& root = canvasObject->GetTransform();
    for (int i = 0; i < 40; ++i) {
        // Eight columns by five rows: i % 8 runs x from -450 to 446 and i / 8 runs y from -800 to
        // 800. For example, i = 13 is column 5 of row 1, at (190, -400).
        RectTransform* icon = AddUIObject(
            "Icon", root, {-450.0f + (i % 8) * 128.0f, -800.0f + (i / 8) * 400.0f}, {110, 110});
        icon->GetSceneObject().AddComponent<Image>()->SetColor(Color(0.9f, 0.6f, 0.7f, 0.9f));
    }
    for (int i = 0; i < 12; ++i) {
        // Twelve rows from y = -880 to 880. At 120 high and 160 apart they leave gaps of 40
        // between them.
        RectTransform* label = AddUIObject("Label", root, {0.0f, -880.0f + i * 160.0f}, {900, 120});
        auto* text = label->GetSceneObject().AddComponent<Text>();
        text->SetText("Level " + std::to_string(i + 1) + " - Perfect!");
        text->SetFontSize(64);
    }
    for (int i = 0; i < 4; ++i) {
        // Four in a row at x = -390, -130, 130 and 390, with gaps of 40 between them.
        RectTransform* button =
            AddUIObject("Button", root, {-390.0f + i * 260.0f, -700.0f}, {220, 160});
        button->GetSceneObject().AddComponent<Image>()->SetColor(Color(0.5f, 0.8f, 0.9f, 1));
        button->GetSceneObject().AddComponent<Button>();
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    // Declared before the world, so it is destroyed after it and GL is still there while the
    // scene's objects are torn down.
    auto context = HeadlessContext::Create(width, height);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Screen::SetSurface({width, height, context->Dpi(), context->ScreenFramebuffer()});
    World world;
    RenderSystem::Install(world);
    BuildScene();
    BuildUI();
    for (auto _ : state) {
        world.Tick(1.0f / 60.0f);
        context->Present();
        // Wait for the GPU so the time is the whole frame's.
        auto pixel = std::make_shared<Texture2D>(1, 1);
        // One pixel is enough, as the read can't return before the drawing it depends on is done.
        // The read and the small texture made for it are part of the measured time.
        pixel->ReadScreenPixels(Rect{0, 0, 1, 1});
        benchmark::DoNotOptimize(pixel->GetPixel32(0, 0));
    }
}
BENCHMARK(BM_HeadlessFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

/// Glyphs arriving one per frame, as new text appears: each frame binds the sheet, which
/// sends what changed (Bind) or the whole sheet (Bind_Literal). Waits for the GPU each time.
template <std::uint32_t (GlyphSheet::*BindSheet)()>
void GlyphArrivals(benchmark::State& state) {
    // The glyphs are never drawn, so the surface can be tiny. It only provides a GL context for
    // the uploads and a pixel to read back.
    auto context = HeadlessContext::Create(16, 16);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const int size = static_cast<int>(state.range(0));
    // One byte per texel, matching the 24 x 30 passed to Add below.
    std::vector<std::uint8_t> bitmap(24 * 30, 200);
    std::uint64_t texels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration starts from a new sheet, so glyphs from earlier iterations don't fill it
        // up.
        GlyphSheet sheet(size, size);
        sheet.Bind();
        // Takes off what the first bind uploaded, so only the timed arrivals remain once the
        // sheet's total is added below. If setup sent 100 and the total ends at 900, the iteration
        // adds 800. The subtraction may wrap below zero, but unsigned arithmetic makes the later
        // addition come out right.
        texels -= sheet.UploadedTexels();
        state.ResumeTiming();
        for (int i = 0; i < 64; ++i) {
            sheet.Add(24, 30, bitmap);
            (sheet.*BindSheet)();
        }
        std::uint8_t pixel[4] = {};
        // Read once after all 64 glyphs, so the wait is spread over the whole batch.
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        texels += sheet.UploadedTexels();
    }
    // Divided by the 64 glyphs here and by the iterations through kAvgIterations. For scale, one
    // glyph covers 720 texels and a whole 512 x 512 sheet 262 144.
    state.counters["texelsPerGlyph"] =
        benchmark::Counter(static_cast<double>(texels) / 64.0, benchmark::Counter::kAvgIterations);
}

void BM_GlyphArrivals(benchmark::State& state) {
    // The bind method is a template argument, so both variants run the same loop and differ only
    // in that call.
    GlyphArrivals<&GlyphSheet::Bind>(state);
}
void BM_GlyphArrivals_Literal(benchmark::State& state) {
    GlyphArrivals<&GlyphSheet::Bind_Literal>(state);
}
BENCHMARK(BM_GlyphArrivals)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphArrivals_Literal)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
