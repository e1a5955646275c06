// The icing relief: target heights from the shape texture, the index lookup, how painted
// vertices rise and settle, and the fast paths against the plain forms on a recorded stroke.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "game/decoration/BrushConfig.h"
#include "game/render/RenderCamera.h"
#include "game/tools/fill/FillColorSurface.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/game/tools/fill/PaintRig.h"

namespace Tavi::Testing {
namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Vector2;

class FillColorSurfaceTest : public Engine::Testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        config = std::make_shared<BrushConfig>();
        BrushConfig::SetInstance(config);
    }
    void TearDown() override { BrushConfig::SetInstance(nullptr); }

    FillColorSurface& Build(PaintRig& rig, std::shared_ptr<Engine::Texture2D> shape) {
        rig.painter->FillWhite();
        rig.surface->Init(rig.painter, std::move(shape));
        return *rig.surface;
    }

    /// The vertex nearest to a work-plane point.
    static int VertexAt(const FillColorSurface& s, float x, float z) {
        const int v = s.VertexSize();
        const float cell = FillColorSurface::CAKE_SIZE / static_cast<float>(v - 1);
        const int i = static_cast<int>(std::lround((x + FillColorSurface::HALF_SIZE) / cell));
        const int j = static_cast<int>(std::lround((z + FillColorSurface::HALF_SIZE) / cell));
        return j * v + i;
    }
    static float Height(const FillColorSurface& s, int vertex) {
        return s.Mesh()->Vertices()[static_cast<std::size_t>(vertex)].y;
    }
    static float Target(const FillColorSurface& s, int vertex) {
        return s.TargetHeights()[static_cast<std::size_t>(vertex)];
    }
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i)
            world.Tick(dt);
    }

    std::shared_ptr<BrushConfig> config;
};

TEST_F(FillColorSurfaceTest, TargetHeightIsGreyTimesFillHeightWhereTheShapeIsOpaque) {
    struct Case {
        Color32 texel;
        float height;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, 0.3f},
        {{255, 0, 0, 0}, 0},  // transparent, whatever its colour
        {{255, 255, 255, 0}, 0},
        {{0, 0, 0, 255}, 0},  // opaque black counts as outside
        {{128, 128, 128, 255}, 0.3f * 128 / 255},
        {{255, 0, 0, 128}, 0.3f * 0.299f},
    };
    for (const Case& c : cases) {
        PaintRig rig;
        FillColorSurface& s = Build(rig, SolidShape(1024, 1024, c.texel.ToColor()));
        const int centre = VertexAt(s, 0, 0);
        EXPECT_NEAR(Target(s, centre), c.height, 1e-5f)
            << int(c.texel.r) << "," << int(c.texel.g) << "," << int(c.texel.a);
        // Vertices outside the shape are gathered below the surface.
        if (c.height == 0) {
            EXPECT_EQ(s.Mesh()->Vertices()[static_cast<std::size_t>(centre)],
                      FillColorSurface::HIDDEN_VERTEX);
        }
    }
}

TEST_F(FillColorSurfaceTest, SmallerShapeIsCentredAndKeepsItsOrientation) {
    // 512 x 512 texels: inside is -0.93375 <= x, z < 0.93375. Only the lower left quarter of
    // the shape (low x, low y texels) is grey.
    auto shape = SolidShape(512, 512, Color::White());
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x)
            shape->SetPixel32(x, y, Color32(128, 128, 128, 255));
    }
    shape->Apply();
    PaintRig rig;
    FillColorSurface& s = Build(rig, shape);
    EXPECT_NEAR(Target(s, VertexAt(s, 0.9f, 0.9f)), 0.3f, 1e-6f);
    EXPECT_NEAR(Target(s, VertexAt(s, -0.9f, -0.9f)), 0.3f * 128 / 255, 1e-5f);
    EXPECT_EQ(Target(s, VertexAt(s, 1.0f, 0)), 0);
    EXPECT_EQ(Target(s, VertexAt(s, 0, -1.0f)), 0);
    EXPECT_TRUE(s.InSizeShape({0.5f, -0.5f}));
    EXPECT_FALSE(s.InSizeShape({1.2f, 0}));
}

TEST_F(FillColorSurfaceTest, IndexUsesTheAreaOverVertexCountSpacing) {
    PaintRig rig;
    FillColorSurface& s = Build(rig, SolidShape(1024, 1024, Color::White()));
    const int v = s.VertexSize();
    struct Case {
        Vector2 at;
        int index;
    };
    const Case cases[] = {
        {{-1.8675f, -1.8675f}, 0},
        {{1.8675f, 1.8675f}, (v - 1) + (v - 1) * v},  // the edge maps to the last vertex
        {{1.8675f, -1.8675f}, v - 1},
        {{1.87f, 0}, -1},
        {{0, -1.87f}, -1},
        // 3.735 / 100 spacing: 1.8675 / 0.03735 = 50 exactly; the mesh's own vertex there is
        // 49.5 cells along, so the lookup picks a neighbour.
        {{0, 0}, 50 + 50 * v},
        {{0.03735f * 10.5f - 1.8675f, 0.03735f * 3.5f - 1.8675f}, 10 + 3 * v},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.GetIndex(c.at), c.index) << c.at.x << "," << c.at.y;
    EXPECT_FALSE(s.InSizeShape({1.9f, 0}));
    EXPECT_TRUE(s.InSizeShape({1.8675f, 1.8675f}) == (s.TargetHeights().back() > 0));
}

TEST_F(FillColorSurfaceTest, LowPartsJumpAndFullHeightBulgesThenSettles) {
    // A curve that peaks at 1 gives a bulge of twice the full height under the brush centre.
    config->fillColorCurver = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    auto shape = SolidShape(1024, 1024, Color::White());
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 512; ++x)
            shape->SetPixel32(x, y, Color32(170, 170, 170, 255));  // target 0.2
    }
    shape->Apply();
    PaintRig rig;
    FillColorSurface& s = Build(rig, shape);
    const int low = VertexAt(s, -1, 0);
    const int full = VertexAt(s, 1, 0);
    ASSERT_NEAR(Target(s, low), 0.2f, 1e-6f);
    ASSERT_NEAR(Target(s, full), 0.3f, 1e-6f);
    const auto& vertices = s.Mesh()->Vertices();
    const auto& l = vertices[static_cast<std::size_t>(low)];
    const auto& f = vertices[static_cast<std::size_t>(full)];
    s.DrawPoint({l.x, l.z});
    EXPECT_EQ(Height(s, low), Target(s, low));
    s.DrawPoint({f.x, f.z});
    EXPECT_NEAR(Height(s, full), 0.6f, 1e-6f);

    // 0.27 units per second down to the target, and no further.
    Frames(10, 0.1f);
    EXPECT_NEAR(Height(s, full), 0.6f - 0.27f, 1e-4f);
    Frames(3, 0.1f);
    EXPECT_EQ(Height(s, full), Target(s, full));
    EXPECT_EQ(Height(s, low), Target(s, low));
    EXPECT_EQ(s.MovingCount(), 0);
}

TEST_F(FillColorSurfaceTest, PaintingNeverLowersAVertexAboveTheBulge) {
    config->fillColorCurver = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    PaintRig rig;
    FillColorSurface& s = Build(rig, SolidShape(1024, 1024, Color::White()));
    const int centre = VertexAt(s, 0, 0);
    const Engine::Vector3 at = s.Mesh()->Vertices()[static_cast<std::size_t>(centre)];
    s.DrawPoint({at.x, at.z});
    ASSERT_NEAR(Height(s, centre), 0.6f, 1e-6f);
    // Half the radius away the bulge is 0.6 x (1 - 0.25) = 0.45.
    s.DrawPoint({at.x + config->FillRadius / 2, at.z});
    EXPECT_NEAR(Height(s, centre), 0.6f, 1e-6f);
    // Vertices outside the shape are left alone.
    EXPECT_EQ(s.FillActives()[0], false);
}

TEST_F(FillColorSurfaceTest, StampOutsideTheBrushLeavesVerticesInactive) {
    PaintRig rig;
    FillColorSurface& s = Build(rig, SolidShape(1024, 1024, Color::White()));
    const int far = VertexAt(s, 1, 1);
    s.DrawPoint({-1, -1});
    EXPECT_FALSE(s.FillActives()[static_cast<std::size_t>(far)]);
    EXPECT_TRUE(s.FillActives()[static_cast<std::size_t>(VertexAt(s, -1, -1))]);
    // The parent's local position is taken off the world point.
    rig.surface->GetTransform().Parent()->SetLocalPosition({2, 2, 0});
    s.DrawPoint({3, 3});
    EXPECT_TRUE(s.FillActives()[static_cast<std::size_t>(far)]);
}

/// A disc of grey levels falling towards its rim, as drawn shapes are anti-aliased.
std::shared_ptr<Engine::Texture2D> GradedDisc() {
    auto shape = SolidShape(800, 800, Color(0, 0, 0, 0));
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 800; ++x) {
            const float r = std::hypot(x - 400.0f, y - 400.0f) / 400.0f;
            if (r < 1)
                shape->SetPixel(x, y, Color::White() * std::min(1.0f, 4 * (1 - r)));
        }
    }
    shape->Apply();
    return shape;
}

bool SameBits(const std::vector<Engine::Vector3>& a, const std::vector<Engine::Vector3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

TEST_F(FillColorSurfaceTest, FastPathsEqualThePlainFormsOnARecordedStroke) {
    config->fillColorCurver = Engine::AnimationCurve::EaseInOut(0, 0.8f, 1, 0);
    const auto shape = GradedDisc();
    // A finger's zigzag over the shape and off its edge, with frames of settling between;
    // and rows over the whole shape, so that most of the grid settles at once.
    std::vector<Vector2> zigzag;
    for (int k = 0; k < 240; ++k) {
        const float t = static_cast<float>(k) / 240;
        zigzag.push_back({-1.9f + 3.8f * t, 1.2f * std::sin(t * 40)});
    }
    std::vector<Vector2> rows;
    for (int row = 0; row < 12; ++row) {
        for (int k = 0; k <= 40; ++k) {
            const float x = -1.8f + 3.6f * static_cast<float>(k) / 40;
            rows.push_back({row % 2 ? -x : x, -1.6f + 0.29f * static_cast<float>(row)});
        }
    }
    struct Case {
        int vertexSize;
        const std::vector<Vector2>& stroke;
        /// Points painted between frames of settling; 0 paints the whole stroke first.
        std::size_t settleEvery;
    };
    for (const auto& [vertexSize, stroke, settleEvery] : std::vector<Case>{{50, zigzag, 3},
                                                                           {100, zigzag, 3},
                                                                           {250, zigzag, 3},
                                                                           {60, rows, 0},
                                                                           {250, rows, 0},
                                                                           {250, rows, 40}}) {
        config->VertexSize = vertexSize;
        PaintRig fastRig, plainRig;
        FillColorSurface& fast = Build(fastRig, shape);
        FillColorSurface& plain = Build(plainRig, shape);
        // Only the stroke moves them; their own per-frame update stays out of the way.
        fast.SetEnabled(false);
        plain.SetEnabled(false);
        // Compared after every frame: a stale normal could be mended by a later one.
        int frames = 0;
        int framesApart = 0;
        // Frames in which more than one vertex in this many settles.
        constexpr std::size_t wideShare = 8;
        int wideFrames = 0;
        const auto settle = [&] {
            world.Tick(0.05f);
            const auto vertices = static_cast<std::size_t>(vertexSize * vertexSize);
            if (static_cast<std::size_t>(fast.MovingCount()) * wideShare >= vertices)
                ++wideFrames;
            fast.AnimationMesh();
            plain.AnimationMesh_Literal();
            ++frames;
            if (!SameBits(fast.Mesh()->Vertices(), plain.Mesh()->Vertices()) ||
                !SameBits(fast.Mesh()->Normals(), plain.Mesh()->Normals()))
                ++framesApart;
        };
        for (std::size_t k = 0; k < stroke.size(); ++k) {
            fast.DrawPoint(stroke[k]);
            plain.DrawPoint_Literal(stroke[k]);
            if (settleEvery > 0 && k % settleEvery == 0)
                settle();
        }
        for (int k = 0; k < 40; ++k)
            settle();
        EXPECT_EQ(framesApart, 0) << vertexSize << ": of " << frames << " frames";
        EXPECT_TRUE(SameBits(fast.Mesh()->Vertices(), plain.Mesh()->Vertices())) << vertexSize;
        EXPECT_TRUE(SameBits(fast.Mesh()->Normals(), plain.Mesh()->Normals())) << vertexSize;
        EXPECT_EQ(fast.MovingCount(), 0) << vertexSize;
        EXPECT_EQ(fast.FillActives(), plain.FillActives()) << vertexSize;
        EXPECT_GT(std::count(fast.FillActives().begin(), fast.FillActives().end(), true), 0);
        // The rows settle much of the grid at once.
        if (&stroke == &rows) {
            EXPECT_GT(wideFrames, 0) << vertexSize;
        }
    }
}

TEST_F(FillColorSurfaceTest, NothingIsUploadedWhenNothingMoves) {
    config->fillColorCurver = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    // Left half at 0.2 (jumps to its target), right half at full height (bulges).
    auto shape = SolidShape(600, 600, Color::White());
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 300; ++x)
            shape->SetPixel32(x, y, Color32(170, 170, 170, 255));
    }
    shape->Apply();
    PaintRig rig;
    FillColorSurface& s = Build(rig, shape);
    s.SetEnabled(false);
    const Vector2 low{-0.4f, 0}, full{0.4f, 0}, outside{1.5f, 1.5f};
    s.DrawPoint(low);
    s.DrawPoint(full);
    while (s.MovingCount() > 0) {
        world.Tick(0.1f);
        s.AnimationMesh();
    }
    struct Case {
        const char* what;
        std::function<void()> act;
        bool uploads;
    };
    const Case cases[] = {
        {"a frame of a settled relief", [&] { s.AnimationMesh(); }, false},
        {"a stamp outside the shape", [&] { s.DrawPoint(outside); }, false},
        {"a stamp on low parts at their target", [&] { s.DrawPoint(low); }, false},
        {"a stamp that bulges full height again", [&] { s.DrawPoint(full); }, true},
        {"a frame of settling", [&] { s.AnimationMesh(); }, true},
    };
    for (const Case& c : cases) {
        s.Mesh()->BindForDraw();
        ASSERT_FALSE(s.Mesh()->UploadPending());
        world.Tick(0.1f);
        c.act();
        EXPECT_EQ(s.Mesh()->UploadPending(), c.uploads) << c.what;
        // What moved lies under one brush: far from the whole grid goes up.
        const std::size_t before = s.Mesh()->UploadedBytes();
        s.Mesh()->BindForDraw();
        const std::size_t whole = s.Mesh()->Vertices().size() * 12 * sizeof(float);
        EXPECT_LT(s.Mesh()->UploadedBytes() - before, whole / 2) << c.what;
    }
}

}  // namespace
}  // namespace Tavi::Testing
