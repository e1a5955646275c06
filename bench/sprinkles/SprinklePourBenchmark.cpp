// CPU time of one frame (pieces' updates, the physics step and, where a GL context can be made,
// drawing) while sprinkles pour on the cake, and once the pour has come to rest.
//
// The pour strews ten pieces a frame along a spiral over the top (600 a second, more than five
// held kinds pour in the game). BM_PourFrame times the last second of the pour, while the last
// pieces fall on the ones already there. BM_SettledFrame pours the same way, waits until the
// pieces rest, then times a second of frames. The "Rendered" variants also draw the pieces at
// phone resolution and wait for the frame to be finished; their CPU time includes the GL
// driver's threads, and "main_ms" is the main thread's share (game, physics and the submission
// of the draws). Counters: "dynamic_left" the bodies still dynamic at the end, "awake" those
// the solver still moves, "worst_ms" the slowest frame timed.
//
// BM_DrawPieces draws the camera's picture of a poured pile, its copies of each piece mesh in
// one instanced call; BM_DrawPieces_Literal draws the same picture one call per piece. Both
// wait for the picture to be finished; the time is the process's CPU time per picture, the GL
// driver's threads included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/core/DriverTime.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Resources.h"
#include "game/framework/Layers.h"
#include "game/geometry/Polyline.h"
#include "game/render/CakeComponents.h"
#include "game/render/CakeSurface.h"
#include "game/tools/sprinkles/SprinkleObject.h"
#include "game/tools/sprinkles/Sprinkles.h"
#include "game/tools/sprinkles/SprinklesComponents.h"
#include "tests/engine/physics/CakeMesh.h"

namespace {

using namespace Engine;
using namespace Tavi;

constexpr float FRAME = 1.0f / 60;
constexpr int TIMED_FRAMES = 60;
/// Frames allowed after a pour for it to come to rest before the settled frames are timed.
constexpr int SETTLE_LIMIT = 600;
constexpr float CAKE_RADIUS = 1.5f;
constexpr float TOP = 1.3f;
constexpr float PER_STREW = 10;
constexpr float SPACING = 0.4f;
constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

/// The strands of the first sprinkle levels, copied so that each run's GL context uploads its
/// own; a plain box when the assets are not there.
std::shared_ptr<Mesh> StrandMesh() {
    const auto loaded = Resources::Load<Mesh>("Meshes/Sprinkles/Strand");
    if (!loaded)
        return MeshPrimitives::Cube(1);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(loaded->Vertices());
    mesh->SetNormals(loaded->Normals());
    mesh->SetUv(loaded->Uv());
    mesh->SetTriangles(loaded->Triangles());
    return mesh;
}

/// A piece as the levels author them: a small box with a rigid body, a mesh and a material
/// that lets its copies be drawn in one call.
SprinkleObject* MakeTemplate(Transform& set) {
    SceneObject* piece = SceneObject::Create("Piece", &set);
    piece->SetActive(false);
    piece->SetLayer(Layers::Background);
    auto* rigidbody = piece->AddComponent<Rigidbody>();
    rigidbody->SetMass(0.05f);
    rigidbody->SetDrag(0.5f);
    rigidbody->SetAngularDrag(1);
    piece->AddComponent<BoxCollider>()->SetSize({1, 1, 0.5f});
    piece->AddComponent<MeshFilter>()->SetSharedMesh(StrandMesh());
    auto* renderer = piece->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(Shader::Find("Lit"));
    material->SetEnableInstancing(true);
    renderer->SetSharedMaterial(material);
    auto* sprinkle = piece->AddComponent<SprinkleObject>();
    sprinkle->rigidbody = rigidbody;
    sprinkle->meshRenderer = renderer;
    return sprinkle;
}

Sprinkles* BuildScene(bool rendered, Camera*& view) {
    const auto cake = Frosting::Testing::CakeMesh(CAKE_RADIUS, TOP, 96);
    SceneObject* body = SceneObject::Create("Cake body");
    body->SetLayer(Layers::CakeSurface);
    body->AddComponent<MeshCollider>()->SetMesh(cake.positions, cake.indices);
    SceneObject* table = SceneObject::Create("Table");
    table->SetLayer(Layers::Background);
    table->GetTransform().SetPosition({0, -0.5f, 0});
    table->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    if (rendered) {
        SceneObject* camera = SceneObject::Create("Camera");
        camera->GetTransform().SetPosition({0, 6, -5});
        camera->GetTransform().SetEulerAngles({50, 0, 0});
        view = camera->AddComponent<Camera>();
        SceneObject::Create("Light")->AddComponent<Light>();
    }

    SceneObject* top = SceneObject::Create("Top");
    top->GetTransform().SetLocalPosition({0, TOP, 0});
    top->GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto* surface = top->AddComponent<CakeSurface>();
    Transform& display = SceneObject::Create("Display", &top->GetTransform())->GetTransform();

    SceneObject* holder = SceneObject::Create("Step", &top->GetTransform());
    holder->SetActive(false);
    SceneObject* setObject = SceneObject::Create("Set", &holder->GetTransform());
    SprinkleObject* piece = MakeTemplate(setObject->GetTransform());
    auto* set = setObject->AddComponent<Sprinkles>();
    set->objects = {piece};
    set->color = Gradient::TwoColor(Color(1, 0.8f, 0.2f, 1), Color(1, 0.4f, 0.6f, 1));
    holder->SetActive(true);
    set->OnStepBegan(surface, display);
    return set;
}

float PourLength(int pieces) {
    return static_cast<float>(pieces) / PER_STREW * SPACING + 1e-3f;
}

/// A spiral over the top, long enough for `pieces`.
std::shared_ptr<Polyline> Spiral(int pieces) {
    std::vector<Vector2> points;
    const float length = PourLength(pieces) + 1;
    float travelled = 0;
    Vector2 last{0, 0};
    for (int k = 0; travelled < length; ++k) {
        const float a = 0.15f * static_cast<float>(k);
        const float r = 0.2f + std::fmod(0.01f * static_cast<float>(k), 1.1f);
        const Vector2 p{r * std::cos(a), r * std::sin(a)};
        if (k > 0)
            travelled += glm::length(p - last);
        points.push_back(p);
        last = p;
    }
    return std::make_shared<Polyline>(points);
}

/// Unlike wall time, CPU time does not grow when other processes share the machine.
double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// CPU seconds of one frame: the whole process's (the GL driver's threads included) and the
/// main thread's, which runs the game, the physics and the submission of the draws.
struct FrameCost {
    double process = 0;
    double mainThread = 0;
};

/// One poured scene with its clock; frames are timed one by one.
class Pour {
public:
    Pour(int pieces, SprinkleAnimation type, bool rendered) : pieces_(pieces), type_(type) {
        if (rendered) {
            context_ = HeadlessContext::Create(WIDTH, HEIGHT);
            if (context_) {
                Screen::SetSurface({WIDTH, HEIGHT, context_->Dpi(), context_->ScreenFramebuffer()});
                RenderSystem::Install(world_);
            }
        }
        Random::InitState(7);
        RegisterPhysicsComponents();
        RegisterRenderContent();
        RegisterCakeComponents();
        RegisterSprinklesComponents();
        Physics::IgnoreLayerCollision(Layers::NoCollideSprinkle, Layers::NoCollideSprinkle);
        set_ = BuildScene(context_ != nullptr, camera_);
        line_ = Spiral(pieces);
        set_->Begin(line_, line_->StartPosition(), type, false);
    }

    bool Renders() const { return context_ != nullptr; }
    int PourFrames() const { return static_cast<int>(std::ceil(pieces_ / PER_STREW)); }
    bool Pouring() const { return frame_ < PourFrames(); }

    /// One frame, strewing the ten pieces that fall on it while the pour lasts.
    FrameCost Frame() {
        const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        if (Pouring()) {
            ++frame_;
            set_->MoveTo(line_->Advance(static_cast<float>(frame_) * SPACING + 1e-3f,
                                        line_->StartPosition()));
        }
        world_.Tick(FRAME);
        if (context_) {
            context_->Present();
            // Wait for the frame to be drawn so the time is the whole frame's.
            auto pixel = std::make_shared<Texture2D>(1, 1);
            pixel->ReadScreenPixels(Rect{0, 0, 1, 1});
            benchmark::DoNotOptimize(pixel->GetPixel32(0, 0));
        }
        return {CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process,
                CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread};
    }

    int DynamicLeft() const {
        int dynamic = 0;
        for (Transform* child : set_->Group()->GetTransform().Children()) {
            const auto* body = child->GetSceneObject().GetComponent<Rigidbody>();
            dynamic += body && !body->IsKinematic() ? 1 : 0;
        }
        return dynamic;
    }

    std::size_t Awake() { return PhysicsWorld::Of(world_).AwakeBodyCount(); }

    /// CPU seconds of one picture of the scene drawn by `render`, waited for: the process's,
    /// the main thread's, and the main thread's outside the driver's calls.
    struct PictureCost {
        double process = 0;
        double mainThread = 0;
        double ours = 0;
    };
    PictureCost Picture(void (*render)(Camera&)) {
        const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const std::int64_t driver = DriverTime::Total();
        render(*camera_);
        const double drawn = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const std::int64_t drawnDriver = DriverTime::Total();
        auto pixel = std::make_shared<Texture2D>(1, 1);
        pixel->ReadScreenPixels(Rect{0, 0, 1, 1});
        benchmark::DoNotOptimize(pixel->GetPixel32(0, 0));
        return {CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process,
                CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread,
                drawn - thread - static_cast<double>(drawnDriver - driver) * 1e-9};
    }

private:
    std::unique_ptr<HeadlessContext> context_;
    World world_;
    int pieces_;
    SprinkleAnimation type_;
    Sprinkles* set_ = nullptr;
    Camera* camera_ = nullptr;
    std::shared_ptr<Polyline> line_;
    int frame_ = 0;
};

struct Timing {
    double total = 0;
    double mainThread = 0;
    double worst = 0;
    int frames = 0;

    void Add(const FrameCost& cost) {
        total += cost.process;
        mainThread += cost.mainThread;
        worst = std::max(worst, cost.process);
        ++frames;
    }
};

void Report(benchmark::State& state, Pour& pour, const Timing& timing, int pieces) {
    state.SetIterationTime(timing.total / timing.frames);
    state.counters["main_ms"] = timing.mainThread / timing.frames * 1000;
    state.counters["pieces"] = pieces;
    state.counters["dynamic_left"] = pour.DynamicLeft();
    state.counters["awake"] = static_cast<double>(pour.Awake());
    state.counters["worst_ms"] = timing.worst * 1000;
}

void PourFrames(benchmark::State& state, bool rendered) {
    const int pieces = static_cast<int>(state.range(0));
    const auto type = static_cast<SprinkleAnimation>(state.range(1));
    for (auto _ : state) {
        Pour pour(pieces, type, rendered);
        if (rendered && !pour.Renders()) {
            state.SkipWithError("no headless GL context");
            return;
        }
        for (int i = 0; i < pour.PourFrames() - TIMED_FRAMES; ++i)
            pour.Frame();
        Timing timing;
        while (pour.Pouring())
            timing.Add(pour.Frame());
        Report(state, pour, timing, pieces);
    }
}

/// Pours every piece, then runs frames until the pile sleeps or the limit passes.
void PourAndSettle(Pour& pour) {
    while (pour.Pouring())
        pour.Frame();
    for (int i = 0; i < SETTLE_LIMIT && pour.Awake() > 0; ++i)
        pour.Frame();
}

void SettledFrames(benchmark::State& state, bool rendered) {
    const int pieces = static_cast<int>(state.range(0));
    const auto type = static_cast<SprinkleAnimation>(state.range(1));
    for (auto _ : state) {
        Pour pour(pieces, type, rendered);
        if (rendered && !pour.Renders()) {
            state.SkipWithError("no headless GL context");
            return;
        }
        PourAndSettle(pour);
        Timing timing;
        for (int i = 0; i < TIMED_FRAMES; ++i)
            timing.Add(pour.Frame());
        Report(state, pour, timing, pieces);
    }
}

void BM_PourFrame(benchmark::State& state) {
    PourFrames(state, false);
}
void BM_SettledFrame(benchmark::State& state) {
    SettledFrames(state, false);
}
void BM_PourFrameRendered(benchmark::State& state) {
    PourFrames(state, true);
}
void BM_SettledFrameRendered(benchmark::State& state) {
    SettledFrames(state, true);
}

void DrawPieces(benchmark::State& state, void (*render)(Camera&)) {
    const int pieces = static_cast<int>(state.range(0));
    Pour pour(pieces, SprinkleAnimation::Simulate, true);
    if (!pour.Renders()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    PourAndSettle(pour);
    pour.Picture(render);  // programs compiled, buffers sized
    double mainThread = 0;
    double ours = 0;
    for (auto _ : state) {
        const Pour::PictureCost cost = pour.Picture(render);
        state.SetIterationTime(cost.process);
        mainThread += cost.mainThread;
        ours += cost.ours;
    }
    const double pictures = static_cast<double>(state.iterations());
    state.counters["pieces"] = pieces;
    state.counters["main_ms"] = mainThread / pictures * 1000;
    state.counters["ours_ms"] = ours / pictures * 1000;
}

void BM_DrawPieces_Literal(benchmark::State& state) {
    DrawPieces(state, &RenderSystem::RenderCamera_Literal);
}
void BM_DrawPieces(benchmark::State& state) {
    DrawPieces(state, &RenderSystem::RenderCamera);
}

void PileSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("pieces")->Arg(500)->Arg(2000);
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"pieces", "type"});
    for (const auto type : {SprinkleAnimation::Physics, SprinkleAnimation::Simulate}) {
        for (const int pieces : {500, 2000, 5000})
            b->Args({pieces, static_cast<int>(type)});
    }
    // Each run builds and pours its scene, which costs more than the frames it times.
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PourFrame)->Apply(Sizes);
BENCHMARK(BM_SettledFrame)->Apply(Sizes);
BENCHMARK(BM_PourFrameRendered)->Apply(Sizes);
BENCHMARK(BM_SettledFrameRendered)->Apply(Sizes);
BENCHMARK(BM_DrawPieces_Literal)->Apply(PileSizes);
BENCHMARK(BM_DrawPieces)->Apply(PileSizes);

}  // namespace

BENCHMARK_MAIN();
