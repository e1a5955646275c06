// The perfect bot's sweep over a fill shape: every stop lies inside the shape, and the brush
// passing through the stops covers every vertex of the shape, gaps and all.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"
#include "game/decoration/BrushConfig.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/tools/fill/FillColorSurface.h"
#include "game/tools/fill/FillManual.h"

namespace Tavi {
namespace {

using Engine::Vector2;

/// Three bars with gaps between them, and a hole: parts the brush cannot slide between.
std::shared_ptr<Engine::Texture2D> Bars() {
    auto shape = std::make_shared<Engine::Texture2D>(768, 768);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 768; ++x) {
            const bool bar = (y / 128) % 2 == 0 && !(x > 300 && x < 400 && y < 128);
            shape->SetPixel32(
                x, y, bar ? Engine::Color32(255, 255, 255, 255) : Engine::Color32(0, 0, 0, 0));
        }
    }
    return shape;
}

TEST(FillSweep, StopsLieInsideAndTheBrushCoversTheWholeShape) {
    Engine::World world;
    BrushConfig::SetInstance(std::make_shared<BrushConfig>());
    Engine::SceneObject* object = Engine::SceneObject::Create("Fill");
    auto* step = object->AddComponent<FillManual>();
    Engine::SceneObject* relief = Engine::SceneObject::Create("Fill surface");
    relief->GetTransform().SetParent(&object->GetTransform(), false);
    relief->AddComponent<Engine::MeshFilter>();
    auto* surface = relief->AddComponent<FillColorSurface>();
    surface->Init(nullptr, Bars());
    step->fillSurface = surface;

    const std::vector<Vector2> sweep = AutoPlayer::FillSweep(*step);
    ASSERT_FALSE(sweep.empty());
    for (const Vector2& stop : sweep)
        ASSERT_TRUE(surface->InSizeShape(stop)) << stop.x << "," << stop.y;
    const float radius = BrushConfig::Instance().FillRadius;
    const auto& vertices = surface->Mesh()->Vertices();
    int missed = 0, inside = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (surface->TargetHeights()[i] <= 0)
            continue;
        ++inside;
        const Vector2 at(vertices[i].x, vertices[i].z);
        bool covered = false;
        for (const Vector2& stop : sweep)
            covered = covered || glm::length(stop - at) <= radius;
        missed += covered ? 0 : 1;
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(missed, 0);
    BrushConfig::SetInstance(nullptr);
}

}  // namespace
}  // namespace Tavi
