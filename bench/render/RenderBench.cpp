// Headless frame time of a scene of 200 lit meshes and 50 sprites at phone resolutions.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Camera.h"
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

namespace {
using namespace Engine;

void BuildScene() {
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
        renderer->SetSortingOrder(i);
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    auto context = HeadlessContext::Create(width, height);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Screen::SetSurface({width, height, context->Dpi(), context->ScreenFramebuffer()});
    World world;
    RenderSystem::Install(world);
    BuildScene();
    for (auto _ : state) {
        world.Tick(1.0f / 60.0f);
        context->Present();
        // Wait for the GPU so the time is the whole frame's.
        auto pixel = std::make_shared<Texture2D>(1, 1);
        pixel->ReadScreenPixels(Rect{0, 0, 1, 1});
        benchmark::DoNotOptimize(pixel->GetPixel32(0, 0));
    }
}
BENCHMARK(BM_HeadlessFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
